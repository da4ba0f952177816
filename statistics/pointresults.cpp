/*
 * Forms the per-point parts of a result that both adjustments share. ComparedPoint and
 * CarriedPoint reduce a point to the centroids and transform it by t, returning target-system
 * coordinates, plus residuals for a control point. GlobalTestOf compares a statistic with the χ²
 * quantile at the global test level.
 */
#include "statistics/pointresults.h"

#include "estimation/centroid.h"
#include "estimation/residuals.h"
#include "statistics/quantiles.h"
#include "statistics/testlevels.h"

namespace orthavion {

ControlPointResult ComparedPoint(const TPunktTyp& read, const Transformation& t, const Vec3& T) {
  const ReducedPoint p = Reduced(read, t.startCentroid, t.targetCentroid);
  ControlPointResult cp;
  cp.id = read.NR;
  // Only Passpunkt counts as used; a check point is compared but marked unused.
  cp.used = read.Passpunkt;
  cp.start = {read.XS, read.YS, read.ZS};
  cp.target = {read.XZ, read.YZ, read.ZZ};
  const Transformed v = TransformControlPoint(t, T, p);
  const Vec3& c = t.targetCentroid;
  // Each coordinate is taken back from the translation T to the target centroid's frame by
  // subtracting T and adding the centroid.
  cp.transformed = {(v.xn - T[0]) + c[0], (v.yn - T[1]) + c[1], (v.zn - T[2]) + c[2]};
  cp.residual = {v.vx, v.vy, v.vz};
  return cp;
}

NewPointResult CarriedPoint(const TPunktTyp& read, const Transformation& t) {
  NewPointResult n;
  n.id = read.NR;
  n.start = {read.XS, read.YS, read.ZS};
  n.transformed = TransformAboutTargetCentroid(t, Reduced(read, t.startCentroid, t.targetCentroid));
  return n;
}

GlobalTest GlobalTestOf(double statistic, std::int32_t degreesOfFreedom) {
  GlobalTest g;
  g.statistic = statistic;
  g.quantile = ChiSquareUpperQuantile(kGlobalTestLevel, degreesOfFreedom);
  // A statistic equal to the quantile still counts as accepted.
  g.accepted = g.statistic <= g.quantile;
  return g;
}

}  // namespace orthavion
