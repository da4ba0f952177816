/*
 * Computes the statistics of a least-squares adjustment for a given transformation. A first pass
 * over the used control points sums vᵀv and the normal equations N from each point's Jacobian, and
 * inverts N to the cofactor matrix Qc. From Qc it derives the degrees of freedom, m0 and the σ the
 * tests use (σ0 when given, else m0). A second pass gives each carried new point its σ, and each
 * used control point its redundancy numbers, test values and minimal detectable biases.
 */
#include "statistics/adjustment.h"

#include <cmath>

#include "base/fpcheck.h"
#include "estimation/parameters.h"
#include "estimation/residuals.h"
#include "statistics/design.h"
#include "statistics/pointresults.h"
#include "statistics/quantiles.h"
#include "statistics/testlevels.h"

namespace orthavion {

namespace {

using Row = ParameterRow;
using Square = ParameterSquare;

// The point's start coordinates, which the Jacobian is evaluated at.
Vec3 Start(const ReducedPoint& p) { return {p.XS, p.YS, p.ZS}; }

}  // namespace

AdjustmentResult ComputeAdjustment(const PointTable& P, const Transformation& t,
                                   std::optional<double> sigma0) {
  const Design d = MakeDesign(t);
  const Vec3 T = t.Translation();
  const auto reduced = [&t](const TPunktTyp& p) {
    return Reduced(p, t.startCentroid, t.targetCentroid);
  };
  const std::int32_t u = d.u;
  AdjustmentResult r;
  r.transformation = t;
  r.sigma0 = sigma0;
  r.alpha = kTestAlpha;

  // Normal equations of the parameters at the start centroid, and [vv] in
  // the order of the protocol's accuracy line.
  Square N{};
  std::array<Row, 3> A;
  double vv = 0.0;
  std::int32_t k = 0;
  // The table is 1-based: entries run from 1 to High().
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    if (!P[i].Passpunkt) continue;
    ++k;
    const ReducedPoint p = reduced(P[i]);
    const Transformed v = TransformControlPoint(t, T, p);
    vv = ((vv + v.vx * v.vx) + v.vy * v.vy) + v.vz * v.vz;
    Jacobian(d, Start(p), A);
    for (const Row& a : A)
      for (int j = 0; j < u; ++j)
        for (int l = 0; l < u; ++l) N[j][l] += a[j] * a[l];
  }
  CheckFp();
  const Square Qc = InverseNormals(N, u);
  // With u = 7 and k = 4 used points, f = 12 − 7 = 5.
  r.degreesOfFreedom = 3 * k - u;
  r.vv = vv;
  r.m0 = Fp(std::sqrt(vv / r.degreesOfFreedom));
  r.s = sigma0 ? *sigma0 : r.m0;
  r.testKind = sigma0 ? TestKind::W : TestKind::Tau;
  // The w-test's critical value depends on α alone, while τ's also depends on f.
  r.criticalValue = sigma0 ? WTestCriticalValue(kTestAlpha)
                           : TauTestCriticalValue(kTestAlpha, r.degreesOfFreedom);
  const double s = r.s;

  const ParameterSigmas sigmas = ParameterAccuracy(d, t, Qc, s);
  r.sigmaTranslation = sigmas.translation;
  r.sigmaRotationGon = sigmas.rotationGon;
  r.sigmaScalePpm = sigmas.scalePpm;
  r.correlation = sigmas.correlation;
  r.rotationGon = RotationGon(t);
  r.parameterOrder = ParameterOrder(d);

  // The control points in table order, used ones with their tests, check
  // points with their residuals only; then the new points.
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    const TPunktTyp& read = P[i];
    const ReducedPoint p = reduced(read);
    const bool isNew = !read.Passpunkt && !read.Kontrollpunkt;
    if (isNew) {
      // New points that are not in the start system are not carried and get no result.
      if (!read.IstStartsystem) continue;
      NewPointResult n = CarriedPoint(read, t);
      Jacobian(d, Start(p), A);
      // Each coordinate's σ is s·√(aⱼ Qc aⱼᵀ), with aⱼ that coordinate's Jacobian row.
      for (int j = 0; j < 3; ++j) n.sigma[j] = Fp(s * std::sqrt(Quadratic(Qc, A[j], u)));
      r.newPoints.push_back(std::move(n));
      continue;
    }
    ControlPointResult cp = ComparedPoint(read, t, T);
    if (cp.used) {
      Jacobian(d, Start(p), A);
      for (int j = 0; j < 3; ++j) {
        // The redundancy number is rⱼ = 1 − aⱼ Qc aⱼᵀ.
        const double rj = 1.0 - Quadratic(Qc, A[j], u);
        cp.redundancy[j] = rj;
        // Below kUnchecked, testValue and mdb stay empty, so there is no division by a near-zero
        // √rⱼ.
        if (rj < kUnchecked) continue;
        // With residual 0.01, s = 0.005 and rⱼ = 0.25, w = 0.01 / (0.005·0.5) = 4.
        const double w = Fp(cp.residual[j] / (s * std::sqrt(rj)));
        cp.testValue[j] = w;
        cp.mdb[j] = Fp(s * kMdbFactor / std::sqrt(rj));
        // One coordinate over the critical value flags the whole point.
        if (std::fabs(w) > r.criticalValue) cp.flagged = true;
      }
    }
    r.controlPoints.push_back(std::move(cp));
  }

  // The global test is made only with an a-priori σ0; its statistic is vᵀv/σ0².
  if (sigma0) r.globalTest = GlobalTestOf(Fp(vv / (*sigma0 * *sigma0)), r.degreesOfFreedom);
  return r;
}

}  // namespace orthavion
