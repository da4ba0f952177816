#pragma once
// The weighted adjustment on the points of a run that succeeded: every
// figure it gives is a number, or it ends with one of the system's texts.
// (Redundancy numbers are not held to [0, 1]: for control points nearly on
// one line rounding moves them by far more than any fixed bound.)

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "fuzz/shown.h"
#include "fuzz/systemtexts.h"
#include "points/pointtable.h"
#include "protocol/protocolwriter.h"
#include "statistics/adjustmentrun.h"

namespace fuzzcheck {

/// The openings of the weighted adjustment's own errors: iterations,
/// variance components or robust weights that do not settle, a group
/// without redundancy.
inline constexpr std::string_view kWeightedErrorOpenings[] = {
    "Die Ausgleichung konvergiert nicht: nach ",
    "Die Varianzkomponenten konvergieren nicht: nach ",
    "Varianzkomponente nicht schätzbar: keine Redundanz im ",
    "Die robuste Schätzung konvergiert nicht: nach ",
};

/// True when `text` is an error a weighted adjustment may end with: one of
/// the system's texts, or one of its own (with or without the counted
/// cause of a second line).
inline bool IsWeightedErrorText(std::string_view text) {
  if (IsSystemErrorText(text)) return true;
  const std::string_view first = text.substr(0, text.find('\n'));
  if (first.size() < text.size() && !IsCountedCauseText(text.substr(first.size() + 1)))
    return false;
  for (const std::string_view opening : kWeightedErrorOpenings)
    if (first.starts_with(opening) && first.size() > opening.size()) return true;
  return false;
}

namespace detail {

inline bool Finite(const std::array<double, 3>& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

inline std::string CheckWeightedResult(const orthavion::AdjustmentResult& r) {
  if (!r.weighted) return "a weighted adjustment gave an unweighted result";
  if (!std::isfinite(r.weighted->s0) || !std::isfinite(r.weighted->vtpv))
    return "s0 or vtpv is no number";
  for (const orthavion::ControlPointResult& p : r.controlPoints) {
    if (!Finite(p.transformed) || !Finite(p.residual) || !Finite(p.startResidual))
      return "a residual of " + Shown(p.id) + " is no number";
    if (!Finite(p.redundancy) || !Finite(p.startRedundancy))
      return "a redundancy number of " + Shown(p.id) + " is no number";
  }
  for (const orthavion::NewPointResult& n : r.newPoints)
    if (!Finite(n.transformed) || !Finite(n.sigma)) return "new point " + Shown(n.id) + " is no number";
  return "";
}

}  // namespace detail

/// The weighted adjustments of the points `P` of a run that succeeded: with
/// target deviations only, and with both systems observed, variance
/// components and a robust estimate. Each gives finite figures, or ends
/// with `IsWeightedErrorText`; any
/// other exception leaves the function. Returns the first violation, or "".
inline std::string CheckWeighted(const orthavion::PointTable& P) {
  orthavion::AdjustmentOptions gaussMarkov;
  gaussMarkov.deviations.target = 0.005;
  orthavion::AdjustmentOptions gaussHelmert;
  gaussHelmert.deviations.start = 0.003;
  gaussHelmert.deviations.target = 0.005;
  gaussHelmert.varianceComponents = true;
  gaussHelmert.robust = orthavion::RobustKind::Danish;
  for (const orthavion::AdjustmentOptions* options : {&gaussMarkov, &gaussHelmert}) {
    orthavion::ProtocolWriter quiet;
    try {
      const std::string violation =
          detail::CheckWeightedResult(orthavion::Adjust(P, *options, quiet));
      if (!violation.empty()) return violation;
    } catch (const orthavion::Error& e) {
      if (!IsWeightedErrorText(e.what()))
        return "the weighted adjustment ended with " + Shown(e.what()) +
               ", not one of the system's texts";
    }
  }
  return "";
}

}  // namespace fuzzcheck
