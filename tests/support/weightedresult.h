#pragma once
// A weighted result built by hand from an unweighted one, for the outputs'
// tests while they do not depend on the weighted adjustment's figures: every
// weighted field holds a value of its own (derived from the point's place in
// the table), so that an output showing one field for another is caught.

#include <cstddef>
#include <optional>

#include "statistics/adjustmentresult.h"

namespace testsupport {

/// The kinds of weighted result an output must show.
enum class WeightedKind {
  GaussMarkov,         ///< start coordinates error-free
  GaussHelmert,        ///< errors in both systems, with variance components
  GaussHelmertHuber,   ///< errors in both systems, robust (Huber), one point suspected
  GaussMarkovDanish,   ///< start coordinates error-free, robust (Danish)
};

/// `plain` (an unweighted result) turned into a weighted one of `kind`.
inline orthavion::AdjustmentResult WeightedResult(orthavion::AdjustmentResult plain,
                                                  WeightedKind kind) {
  using orthavion::RobustKind;
  const bool both = kind == WeightedKind::GaussHelmert || kind == WeightedKind::GaussHelmertHuber;
  const std::optional<RobustKind> robust =
      kind == WeightedKind::GaussHelmertHuber ? std::optional(RobustKind::Huber)
      : kind == WeightedKind::GaussMarkovDanish ? std::optional(RobustKind::Danish)
                                                : std::nullopt;
  orthavion::AdjustmentResult r = std::move(plain);
  r.sigma0.reset();
  r.s = 1;
  r.testKind = orthavion::TestKind::W;
  orthavion::WeightedSummary w;
  w.startObserved = both;
  w.iterations = both ? 4 : 2;
  w.tolerance = 1.25e-10;
  w.vtpv = 17.375;
  w.s0 = 1.0871;
  w.sigmaAprioriTranslation = {0.0021, 0.0022, 0.0031};
  w.sigmaAprioriRotationGon = {0.00011, 0.00012, 0.00013};
  w.sigmaAprioriScalePpm = 1.75;
  if (kind == WeightedKind::GaussHelmert)
    w.varianceComponents = std::array<orthavion::VarianceComponent, 2>{
        orthavion::VarianceComponent{0.8125, 5.5}, orthavion::VarianceComponent{1.3125, 11.5}};
  w.robust = robust;
  w.robustIterations = robust ? 7 : 0;
  r.globalTest = orthavion::GlobalTest{w.vtpv, 27.587, true};
  std::size_t k = 0;
  for (orthavion::ControlPointResult& p : r.controlPoints) {
    ++k;
    if (!p.used) continue;
    const double d = static_cast<double>(k);
    p.sigmaTarget = {0.004 + 0.0001 * d, 0.0041 + 0.0001 * d, 0.006 + 0.0001 * d};
    if (both) {
      p.sigmaStart = {0.002 + 0.0001 * d, 0.0021 + 0.0001 * d, 0.003 + 0.0001 * d};
      p.startResidual = {-0.25 * p.residual[1], 0.5 * p.residual[0], -0.375 * p.residual[2]};
      p.startRedundancy = {0.1 + 0.01 * d, 0.11 + 0.01 * d, 0.12 + 0.01 * d};
      p.startTestValue = {0.5 - 0.25 * d, 0.25 * d, std::nullopt};
      p.startMdb = {0.011 + 0.001 * d, 0.012 + 0.001 * d, std::nullopt};
    }
    if (robust) p.robustWeight = 1.0 / (1.0 + 0.125 * d);
    if (robust && k == 1) {
      p.flagged = true;
      w.suspected.push_back(p.id);
    }
  }
  r.weighted = w;
  return r;
}

}  // namespace testsupport
