#pragma once
#include "points/pointtable.h"
#include "statistics/adjustmentresult.h"
#include "statistics/deviations.h"
#include "transformation/transformation.h"

namespace orthavion {

/// What a weighted adjustment estimates besides the parameters.
struct WeightedOptions {
  bool varianceComponents = false;
  std::optional<RobustKind> robust;
};

/// The weighted adjustment of the points `P` (`Passpunkt` the used control
/// points, `Kontrollpunkt` the check points) with the a-priori standard
/// deviations `d`, starting from the closed-form estimate `closedForm`.
///
/// Start coordinates error-free: a weighted Gauss-Markov adjustment;
/// observed too: a Gauss-Helmert adjustment with the conditions
/// F(p, x̂) − ŷ = 0. Both iterate from the closed form until no parameter
/// moves a point at the control points' extent ρ (largest distance from the
/// start centroid) by more than 10⁻¹³·max(ρ, 1000 m) + 10⁻¹⁵·|c|, c the
/// largest coordinate read (a few units in its last place) and no estimate
/// of a start coordinate moves by more than that; the last correction is
/// applied, but when the first is below the tolerance the closed form is the
/// estimate, unchanged.
/// More than 50 iterations: `Error` "Die Ausgleichung konvergiert nicht".
/// Per point only 3 × 3 blocks: time and memory are linear in the number of
/// points.
///
/// The a-priori variance factor is 1: the statistics are those of
/// `ComputeAdjustment` with each coordinate's own σ (w-test, MDB, global
/// test vᵀPv against χ²(f) at 5 %), for both systems' coordinates, with
/// `weighted` holding s0, vᵀPv and the parameters' a-priori σ. New points
/// take the parameters' a-priori covariance and their own start deviations.
///
/// `options.varianceComponents`: one factor for each observed system,
/// σ̂²_g = vᵀ_g P_g v_g / r_g, the group's deviations rescaled and the
/// adjustment repeated until every factor is 1 within 10⁻⁴ (at most 100
/// rounds); the deviations in the result are the rescaled ones.
/// `options.robust`: iteratively reweighted from the least-squares
/// estimate, each point's weight factor from its largest |w| (the residual
/// over its a-priori σ and √r, r of the least-squares estimate; see
/// `RobustKind`; at least 10⁻¹⁰) until no
/// factor changes by more than 10⁻⁶
/// (at most 100 rounds); points whose largest |w| on that scale stays above
/// the w-test's critical value are the suspected gross errors (flagged).
/// A function of its arguments: safe on any thread.
AdjustmentResult WeightedAdjustment(const PointTable& P, const Transformation& closedForm,
                                    const Deviations& d, const WeightedOptions& options);

}  // namespace orthavion
