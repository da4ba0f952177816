/*
 * Maps an `AdjustmentResult` to the `PlotInput` that `ResidualPlotSvg` draws. Control points come
 * first, then new points, each in the order the result lists them. A start residual is attached
 * only to used points, and only when the result is weighted with an observed start system.
 */
#include "report/resultplot.h"

namespace orthavion {

namespace {

/// The start-system residual of `p` as the target system's plan shows it:
/// vX, vY of R·v scaled by the row scales [m].
std::array<double, 2> TurnedIntoTarget(const Transformation& t, const Vec3& v) {
  // Only the two plan rows of R are applied, because the plot shows X and Y. For example, with R
  // as the identity, rowScale (2, 2, 1) and v (0.01, 0.02, 0.03), the result is (0.02, 0.04).
  std::array<double, 2> turned{};
  for (std::size_t i = 0; i < 2; ++i)
    turned[i] = (t.R[i][0] * v[0] + t.R[i][1] * v[1] + t.R[i][2] * v[2]) * t.rowScale[i];
  return turned;
}

}  // namespace

PlotInput PlotInputOf(const AdjustmentResult& result) {
  // `weighted` is optional, and the `&&` keeps it from being dereferenced on an unweighted result.
  const bool startObserved = result.weighted && result.weighted->startObserved;
  PlotInput input;
  input.points.reserve(result.controlPoints.size() + result.newPoints.size());
  for (const ControlPointResult& p : result.controlPoints) {
    PlotPoint q;
    q.id = p.id;
    q.kind = p.used ? PlotPointKind::Used : PlotPointKind::Check;
    q.x = p.target[0];
    q.y = p.target[1];
    q.vx = p.residual[0];
    q.vy = p.residual[1];
    q.vz = p.residual[2];
    // An excluded point is never flagged, whatever its `flagged` member holds.
    q.flagged = p.used && p.flagged;
    if (startObserved && p.used)
      q.startResidual = TurnedIntoTarget(result.transformation, p.startResidual);
    input.points.push_back(std::move(q));
  }
  for (const NewPointResult& p : result.newPoints) {
    PlotPoint q;
    q.id = p.id;
    q.kind = PlotPointKind::New;
    // New points have no residual, so their residual fields keep the defaults of `PlotPoint`.
    q.x = p.transformed[0];
    q.y = p.transformed[1];
    input.points.push_back(std::move(q));
  }
  return input;
}

std::string ResultPlotSvg(const AdjustmentResult& result) {
  return ResidualPlotSvg(PlotInputOf(result));
}

}  // namespace orthavion
