#pragma once
// The a-priori standard deviations of a run's observations: where they come
// from, and what each point's coordinates carry once resolved.

#include <optional>
#include <string>
#include <vector>

#include "points/pointdeviations.h"
#include "points/pointtable.h"
#include "transformation/transformation.h"

namespace orthavion {

/// Where the a-priori standard deviations come from. None given: today's
/// unweighted estimate.
struct DeviationOptions {
  std::optional<double> start;   ///< every start coordinate [m], ≥ 0 (--sigma-start)
  std::optional<double> target;  ///< every target coordinate [m], > 0 (--sigma-target)
  std::optional<std::string> file;  ///< "PNR sX sY sZ sX' sY' sZ'" lines (--sigmas)
  bool columns = false;  ///< columns 6 to 8 of both point files (--sigma-columns)

  /// True when any source is given: the adjustment is weighted.
  bool Given() const { return start || target || file || columns; }
};

/// The deviations of the points of a table, resolved: σ of X, Y, Z [m] per
/// table entry (entry 0 unused). `startObserved` false: the start
/// coordinates are error-free (every start σ 0).
struct Deviations {
  bool startObserved = false;
  std::vector<Vec3> start, target;
};

/// The deviations of every control point (used or not) and new point of
/// `P`: a point's own values from `perPoint`, else the global value of its
/// system. The start system is observed when a start deviation is given at
/// all (globally or for some point). A control point without a target
/// deviation, or (start observed) without a start deviation: `Error`
/// naming the point and the system. A deviation that is negative, not
/// finite, or 0 for a target coordinate: `Error` naming the point.
Deviations ResolveDeviations(const PointTable& P, const DeviationOptions& options,
                             const PointDeviationTable& perPoint);

/// The per-point deviations `options` asks for: the file's
/// (`ReadDeviationFile`) when it names one, else with `columns` those of
/// the point files `startFile` and `targetFile` (`ReadDeviationColumns`),
/// else none. Errors as the readers'.
PointDeviationTable ReadPointDeviations(const DeviationOptions& options,
                                        const std::string& startFile,
                                        const std::string& targetFile);

}  // namespace orthavion
