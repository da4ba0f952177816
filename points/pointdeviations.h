#pragma once
// A-priori standard deviations of point coordinates as a run reads them: a
// file of "PNR sX sY sZ sX' sY' sZ'" lines, or columns 6 to 8 of the point
// files themselves.

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace orthavion {

/// The a-priori standard deviations of one point's X, Y, Z [m] in the
/// start and in the target system; nothing where the source gives none.
struct PointDeviations {
  std::optional<std::array<double, 3>> start, target;
};

/// Per-point deviations by point number (compared exactly, as in the point
/// table).
using PointDeviationTable = std::unordered_map<std::string, PointDeviations>;

}  // namespace orthavion
