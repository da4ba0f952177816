#include "statistics/weightedadjustment.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/fpcheck.h"
#include "estimation/centroid.h"
#include "estimation/residuals.h"
#include "statistics/design.h"
#include "statistics/pointresults.h"
#include "statistics/quantiles.h"
#include "statistics/testlevels.h"
#include "statistics/weightedtexts.h"

namespace orthavion {

namespace {

constexpr int kMaxIterations = 50;
constexpr int kMaxRounds = 100;
// Far inside what a variance component can be told from the data (its σ
// is about √(2/r)), and reached where groups are hardly separable and the
// factors drift by 10⁻⁵ a round.
constexpr double kComponentTolerance = 1e-4;
constexpr double kWeightTolerance = 1e-6;
constexpr double kHuberK = 1.5;
constexpr double kDanishC = 2.0;
// A robust weight never falls below this, so that every point keeps a
// finite variance.
constexpr double kSmallestWeight = 1e-10;

using Rows = std::array<ParameterRow, 3>;

// A used control point as the iterations see it: its coordinates reduced
// to the centroids, its a-priori σ (rescaled by the variance components),
// its robust weight factor and its current residuals.
struct Observation {
  std::int32_t entry = 0;
  Vec3 x{}, y{};    // reduced start and target [m]
  Vec3 sx{}, sy{};  // a-priori σ [m]
  double weight = 1.0;
  Vec3 vx{}, vy{};  // x̂ − x, ŷ − y [m]
  // At the last linearisation: the Jacobian of the parameters and the
  // weight of the point's three conditions, (B·Σ·Bᵀ)⁻¹.
  Rows A{};
  Mat3 W{};
  Mat3 B{};  // ∂F/∂x = S·R
  // A robust estimate's fixed scale of each residual, σ·√r at the
  // least-squares estimate (0 where nothing checks the coordinate).
  Vec3 scaleX{}, scaleY{};
};

// The parameters while they are iterated: the translation at the start
// centroid relative to the target centroid, the angles and the scale.
struct Parameters {
  Model model = Model::Similarity7;
  Vec3 startCentroid{}, targetCentroid{};
  Vec3 tau{};
  double angle[3] = {0, 0, 0};  // rX, rY, rZ [rad]
  double m = 1.0;
  Mat3 R{};

  Transformation Current() const {
    Transformation t;
    t.model = model;
    t.startCentroid = startCentroid;
    t.targetCentroid = {targetCentroid[0] + tau[0], targetCentroid[1] + tau[1],
                        targetCentroid[2] + tau[2]};
    t.R = R;
    t.scale = m;
    t.rowScale = {m, m, model == Model::Horizontal5 ? 1.0 : m};
    return t;
  }
};

Mat3 RotationOf(const double a[3]) {
  const double ca = std::cos(a[0]), sa = std::sin(a[0]);
  const double cb = std::cos(a[1]), sb = std::sin(a[1]);
  const double cc = std::cos(a[2]), sc = std::sin(a[2]);
  // Rx·Ry·Rz written out.
  return {{{cb * cc, -cb * sc, sb},
           {ca * sc + sa * sb * cc, ca * cc - sa * sb * sc, -sa * cb},
           {sa * sc - ca * sb * cc, sa * cc + ca * sb * sc, ca * cb}}};
}

// The inverse of a symmetric positive definite 3 × 3 matrix, by its adjugate.
Mat3 Inverse3(const Mat3& a) {
  Mat3 c{};
  c[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  c[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
  c[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
  c[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
  c[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
  c[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  c[1][0] = c[0][1];
  c[2][0] = c[0][2];
  c[2][1] = c[1][2];
  const double det = a[0][0] * c[0][0] + a[0][1] * c[1][0] + a[0][2] * c[2][0];
  for (Vec3& row : c)
    for (double& e : row) e = Fp(e / det);
  return c;
}

Vec3 Times(const Mat3& a, const Vec3& x) {
  return {a[0][0] * x[0] + a[0][1] * x[1] + a[0][2] * x[2],
          a[1][0] * x[0] + a[1][1] * x[1] + a[1][2] * x[2],
          a[2][0] * x[0] + a[2][1] * x[1] + a[2][2] * x[2]};
}

Vec3 TransposedTimes(const Mat3& a, const Vec3& x) {
  return {a[0][0] * x[0] + a[1][0] * x[1] + a[2][0] * x[2],
          a[0][1] * x[0] + a[1][1] * x[1] + a[2][1] * x[2],
          a[0][2] * x[0] + a[1][2] * x[1] + a[2][2] * x[2]};
}

double Square(double v) { return v * v; }

// The variance in force of a coordinate of σ `s` at the weight `weight`.
double Variance(double s, double weight) { return s * s / weight; }

// The linearisation at `p`: every point's Jacobian, condition weight and
// misclosure w = F(p, x̂) − y − B·vx, summed into the normal equations.
struct Normals {
  ParameterSquare N{};
  ParameterRow n{};
};

Normals Linearise(const Parameters& p, std::vector<Observation>& obs, std::vector<Vec3>& w) {
  const Transformation t = p.Current();
  const Design d = MakeDesign(t);
  const std::int32_t u = d.u;
  Normals ne;
  for (std::size_t i = 0; i < obs.size(); ++i) {
    Observation& o = obs[i];
    const Vec3 xh = {o.x[0] + o.vx[0], o.x[1] + o.vx[1], o.x[2] + o.vx[2]};
    Jacobian(d, xh, o.A);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) o.B[r][c] = d.S[r] * p.R[r][c];
    const Vec3 Rx = Times(p.R, xh);
    const Vec3 Bv = Times(o.B, o.vx);
    for (int r = 0; r < 3; ++r) w[i][r] = ((p.tau[r] + d.S[r] * Rx[r]) - o.y[r]) - Bv[r];
    Mat3 Q{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        double sum = r == c ? Variance(o.sy[r], o.weight) : 0.0;
        for (int k = 0; k < 3; ++k) sum += o.B[r][k] * Variance(o.sx[k], o.weight) * o.B[c][k];
        Q[r][c] = sum;
      }
    o.W = Inverse3(Q);
    // N += Aᵀ·W·A, n += Aᵀ·W·w
    for (int r = 0; r < 3; ++r) {
      ParameterRow WA{};
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < u; ++j) WA[j] += o.W[r][k] * o.A[k][j];
      const double Ww = o.W[r][0] * w[i][0] + o.W[r][1] * w[i][1] + o.W[r][2] * w[i][2];
      for (int j = 0; j < u; ++j) {
        ne.n[j] += o.A[r][j] * Ww;
        for (int l = 0; l < u; ++l) ne.N[j][l] += o.A[r][j] * WA[l];
      }
    }
  }
  CheckFp();
  return ne;
}

// The iterations of one least-squares estimate at the points' current
// deviations and weights, from `p` and the residuals they hold. Leaves `p`
// at the estimate, the residuals, Jacobians and weights at its last
// linearisation, and returns the cofactors of the parameters there and the
// number of iterations.
struct Solution {
  ParameterSquare Qc{};
  std::int32_t iterations = 0;
};

Solution Solve(Parameters& p, std::vector<Observation>& obs, double tolerance, double extent) {
  const std::int32_t u = ModelParameters(p.model);
  const int firstAngle = p.model == Model::Horizontal5 ? 2 : 0;
  std::vector<Vec3> w(obs.size());
  double shift = 0.0;
  for (std::int32_t it = 1; it <= kMaxIterations; ++it) {
    const Normals ne = Linearise(p, obs, w);
    Solution s{InverseNormals(ne.N, u), it};
    ParameterRow dp{};
    for (int j = 0; j < u; ++j)
      for (int l = 0; l < u; ++l) dp[j] -= s.Qc[j][l] * ne.n[l];
    // The correction as the largest shift it causes at the extent.
    shift = 0.0;
    for (int j = 0; j < 3; ++j) shift = std::max(shift, std::fabs(dp[j]));
    for (int j = 3; j < u; ++j) shift = std::max(shift, std::fabs(dp[j]) * extent);
    // A first correction below the tolerance is not applied: the closed
    // form is the estimate, and the residuals are those at it.
    const bool small = shift <= tolerance;
    const bool keep = small && it == 1;
    if (keep) dp.fill(0.0);
    double moved = 0.0;  // how far the start coordinates' estimates move
    for (std::size_t i = 0; i < obs.size(); ++i) {
      Observation& o = obs[i];
      Vec3 Adw = w[i];
      for (int r = 0; r < 3; ++r)
        for (int j = 0; j < u; ++j) Adw[r] += o.A[r][j] * dp[j];
      const Vec3 k = Times(o.W, Adw);  // minus the correlates
      const Vec3 Btk = TransposedTimes(o.B, k);
      for (int c = 0; c < 3; ++c) {
        const double vx = -Variance(o.sx[c], o.weight) * Btk[c];
        moved = std::max(moved, std::fabs(vx - o.vx[c]));
        o.vx[c] = vx;
        o.vy[c] = Variance(o.sy[c], o.weight) * k[c];
      }
    }
    CheckFp();
    if (!keep) {
      for (int j = 0; j < 3; ++j) p.tau[j] += dp[j];
      int col = 3;
      for (int a = firstAngle; a < 3; ++a) p.angle[a] += dp[col++];
      if (p.model != Model::Rigid6) p.m += dp[col];
      p.R = RotationOf(p.angle);
      CheckFp();
    }
    // Converged when neither the parameters nor the start coordinates'
    // estimates, at which the Jacobian was taken, still move.
    if (small && moved <= tolerance) return s;
  }
  throw Error(texts::NotConvergingText(kMaxIterations, shift));
}

// The redundancy numbers and normalised residuals of one point at the
// estimate: r = diag(Q_vv·P) per coordinate, w = v / (σ·√r) with the
// point's a-priori σ (its robust weight left out), none where r ≈ 0.
struct PointTests {
  Vec3 rx{}, ry{};
  std::array<std::optional<double>, 3> wx, wy, mdbx, mdby;
  double largest = 0.0;  // the largest |w|
};

void Test(double v, double s, double r, std::optional<double>& w, std::optional<double>& mdb,
          double& largest) {
  if (s == 0.0 || r < kUnchecked) return;
  w = Fp(v / (s * std::sqrt(r)));
  mdb = Fp(s * kMdbFactor / std::sqrt(r));
  largest = std::max(largest, std::fabs(*w));
}

PointTests TestPoint(const Observation& o, const ParameterSquare& Qc, std::int32_t u) {
  // M = W − W·A·Qc·Aᵀ·W, the cofactors of the correlates.
  Rows WA{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < u; ++j) WA[r][j] += o.W[r][k] * o.A[k][j];
  Mat3 M{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double q = 0.0;
      for (int j = 0; j < u; ++j)
        for (int l = 0; l < u; ++l) q += WA[r][j] * Qc[j][l] * WA[c][l];
      M[r][c] = o.W[r][c] - q;
    }
  PointTests t;
  for (int c = 0; c < 3; ++c) {
    double btmb = 0.0;  // (Bᵀ·M·B)_cc
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) btmb += o.B[a][c] * M[a][b] * o.B[b][c];
    t.rx[c] = Variance(o.sx[c], o.weight) * btmb;
    t.ry[c] = Variance(o.sy[c], o.weight) * M[c][c];
    Test(o.vx[c], o.sx[c], t.rx[c], t.wx[c], t.mdbx[c], t.largest);
    Test(o.vy[c], o.sy[c], t.ry[c], t.wy[c], t.mdby[c], t.largest);
  }
  CheckFp();
  return t;
}

// vᵀPv of a point's start and of its target coordinates at their weights
// in force (an error-free start coordinate has no share).
std::array<double, 2> PointVtpv(const Observation& o) {
  std::array<double, 2> sums{};
  for (int c = 0; c < 3; ++c) {
    if (o.sx[c] > 0.0) sums[0] += Square(o.vx[c]) / Variance(o.sx[c], o.weight);
    sums[1] += Square(o.vy[c]) / Variance(o.sy[c], o.weight);
  }
  return sums;
}

// vᵀPv of the start and of the target coordinates, and their redundancy.
struct GroupSums {
  double vtpv[2] = {0, 0};
  double r[2] = {0, 0};
};

GroupSums Sums(const std::vector<Observation>& obs, const ParameterSquare& Qc, std::int32_t u) {
  GroupSums g;
  for (const Observation& o : obs) {
    const PointTests t = TestPoint(o, Qc, u);
    const std::array<double, 2> vtpv = PointVtpv(o);
    g.vtpv[0] += vtpv[0];
    g.vtpv[1] += vtpv[1];
    for (int c = 0; c < 3; ++c) {
      g.r[0] += t.rx[c];
      g.r[1] += t.ry[c];
    }
  }
  CheckFp();
  return g;
}

// The estimate with variance components: the groups' deviations rescaled
// by σ̂²_g = vᵀ_g·P_g·v_g / r_g until every factor is 1 within tolerance.
Solution SolveWithComponents(Parameters& p, std::vector<Observation>& obs, double tolerance,
                             double extent, bool startObserved,
                             std::optional<std::array<VarianceComponent, 2>>& components) {
  if (!components) return Solve(p, obs, tolerance, extent);
  const std::int32_t u = ModelParameters(p.model);
  double worst = 1.0;
  int group = 1;
  for (int round = 1; round <= kMaxRounds; ++round) {
    const Solution s = Solve(p, obs, tolerance, extent);
    const GroupSums g = Sums(obs, s.Qc, u);
    double factor[2] = {1.0, 1.0};
    worst = 1.0;
    group = 1;
    for (int k = startObserved ? 0 : 1; k < 2; ++k) {
      if (g.r[k] < kUnchecked)
        throw Error(texts::NoComponentRedundancyText(k == 0 ? texts::kStartSystemName
                                                            : texts::kTargetSystemName));
      factor[k] = Fp(g.vtpv[k] / g.r[k]);
      (*components)[k].redundancy = g.r[k];
      if (std::fabs(factor[k] - 1.0) > std::fabs(worst - 1.0)) {
        worst = factor[k];
        group = k;
      }
    }
    if (std::fabs(worst - 1.0) <= kComponentTolerance) return s;
    for (int k = 0; k < 2; ++k) (*components)[k].factor *= factor[k];
    const double scaleStart = std::sqrt(factor[0]), scaleTarget = std::sqrt(factor[1]);
    for (Observation& o : obs)
      for (int c = 0; c < 3; ++c) {
        o.sx[c] *= scaleStart;
        o.sy[c] *= scaleTarget;
      }
  }
  const VarianceComponent& c = (*components)[group];
  throw Error(texts::ComponentsNotConvergingText(
      kMaxRounds, group == 0 ? texts::kStartSystemName : texts::kTargetSystemName,
      c.factor * worst, c.redundancy));
}

// The largest |v| / (σ·√r) of a point's coordinates, r at the least-squares
// estimate: the robust estimate's normalised residual, on a scale that stays
// fixed while the weights change.
double Standardised(const Observation& o) {
  double largest = 0.0;
  for (int c = 0; c < 3; ++c) {
    if (o.scaleX[c] > 0.0) largest = std::max(largest, std::fabs(o.vx[c]) / o.scaleX[c]);
    if (o.scaleY[c] > 0.0) largest = std::max(largest, std::fabs(o.vy[c]) / o.scaleY[c]);
  }
  return largest;
}

// The scale of `Standardised` from the least-squares estimate.
void FixScales(std::vector<Observation>& obs, const ParameterSquare& Qc, std::int32_t u) {
  for (Observation& o : obs) {
    const PointTests t = TestPoint(o, Qc, u);
    for (int c = 0; c < 3; ++c) {
      o.scaleX[c] = t.wx[c] ? o.sx[c] * std::sqrt(t.rx[c]) : 0.0;
      o.scaleY[c] = t.wy[c] ? o.sy[c] * std::sqrt(t.ry[c]) : 0.0;
    }
  }
}

double RobustWeight(RobustKind kind, double largest) {
  double f = 1.0;
  if (kind == RobustKind::Huber && largest > kHuberK) f = kHuberK / largest;
  if (kind == RobustKind::Danish && largest > kDanishC) f = std::exp(1.0 - Square(largest / kDanishC));
  return std::max(f, kSmallestWeight);
}

}  // namespace

AdjustmentResult WeightedAdjustment(const PointTable& P, const Transformation& closedForm,
                                    const Deviations& d, const WeightedOptions& options) {
  Parameters p;
  p.model = closedForm.model;
  p.startCentroid = closedForm.startCentroid;
  p.targetCentroid = closedForm.targetCentroid;
  p.R = closedForm.R;
  p.m = closedForm.scale;
  const Angles a = RotationAngles(closedForm.R);
  p.angle[0] = a.rX;
  p.angle[1] = a.rY;
  p.angle[2] = a.rZ;
  const std::int32_t u = ModelParameters(p.model);

  std::vector<Observation> obs;
  double extent = 0.0, largest = 0.0;
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    if (!P[i].Passpunkt) continue;
    const ReducedPoint r = Reduced(P[i], closedForm.startCentroid, closedForm.targetCentroid);
    Observation o;
    o.entry = i;
    o.x = {r.XS, r.YS, r.ZS};
    o.y = {r.XZ, r.YZ, r.ZZ};
    o.sx = d.startObserved ? d.start[i] : Vec3{};
    o.sy = d.target[i];
    extent = std::max(extent, std::sqrt(Square(r.XS) + Square(r.YS) + Square(r.ZS)));
    for (const double v : {P[i].XS, P[i].YS, P[i].ZS, P[i].XZ, P[i].YZ, P[i].ZZ})
      largest = std::max(largest, std::fabs(v));
    obs.push_back(o);
  }
  CheckFp();
  // Coordinates are known to a few units in their last place, so the
  // tolerance grows with the largest of them.
  const double tolerance = 1e-13 * std::max(extent, 1000.0) + 1e-15 * largest;

  WeightedSummary summary;
  summary.startObserved = d.startObserved;
  summary.tolerance = tolerance;
  summary.robust = options.robust;
  if (options.varianceComponents) summary.varianceComponents.emplace();
  Solution s = SolveWithComponents(p, obs, tolerance, extent, d.startObserved,
                                   summary.varianceComponents);
  if (options.robust) {
    FixScales(obs, s.Qc, u);
    double change = 0.0;
    std::vector<double> weights(obs.size());
    for (int round = 1;; ++round) {
      change = 0.0;
      for (std::size_t i = 0; i < obs.size(); ++i) {
        weights[i] = RobustWeight(*options.robust, Standardised(obs[i]));
        change = std::max(change, std::fabs(weights[i] - obs[i].weight));
      }
      summary.robustIterations = round;
      // The statistics belong to the weights of the last estimate: new ones
      // are taken only for another round.
      if (change <= kWeightTolerance) break;
      if (round == kMaxRounds) throw Error(texts::RobustNotConvergingText(kMaxRounds, change));
      for (std::size_t i = 0; i < obs.size(); ++i) obs[i].weight = weights[i];
      s = SolveWithComponents(p, obs, tolerance, extent, d.startObserved,
                              summary.varianceComponents);
    }
  }
  summary.iterations = s.iterations;

  const Transformation t = p.Current();
  const Design design = MakeDesign(t);
  AdjustmentResult result;
  result.transformation = t;
  result.alpha = kTestAlpha;
  result.testKind = TestKind::W;
  result.criticalValue = WTestCriticalValue(kTestAlpha);
  result.s = 1.0;
  result.degreesOfFreedom = 3 * static_cast<std::int32_t>(obs.size()) - u;

  // The control points in table order; the used ones from their
  // observations, the check points compared as in the unweighted case.
  const Vec3 T = t.Translation();
  std::size_t next = 0;
  double vv = 0.0;
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    const TPunktTyp& read = P[i];
    if (!read.Passpunkt && !read.Kontrollpunkt) continue;
    ControlPointResult cp = ComparedPoint(read, t, T);
    if (cp.used) {
      const Observation& o = obs[next++];
      const PointTests tests = TestPoint(o, s.Qc, u);
      cp.sigmaStart = o.sx;
      cp.sigmaTarget = o.sy;
      cp.residual = o.vy;
      cp.startResidual = o.vx;
      cp.redundancy = tests.ry;
      cp.startRedundancy = tests.rx;
      cp.testValue = tests.wy;
      cp.mdb = tests.mdby;
      cp.startTestValue = tests.wx;
      cp.startMdb = tests.mdbx;
      cp.flagged = tests.largest > result.criticalValue;
      if (options.robust) {
        // Set aside by the robust estimate: its normalised residual on the
        // fixed scale fails the w-test.
        cp.flagged = Standardised(o) > result.criticalValue;
        cp.robustWeight = o.weight;
        if (cp.flagged) summary.suspected.push_back(cp.id);
      }
      for (int k = 0; k < 3; ++k) vv += Square(o.vy[k]);
      const std::array<double, 2> vtpv = PointVtpv(o);
      summary.vtpv += vtpv[0] + vtpv[1];
    }
    result.controlPoints.push_back(std::move(cp));
  }
  CheckFp();
  result.vv = vv;
  result.m0 = Fp(std::sqrt(vv / result.degreesOfFreedom));
  summary.s0 = Fp(std::sqrt(summary.vtpv / result.degreesOfFreedom));

  // New points: the parameters' a-priori covariance and their own start
  // deviations, carried by B = S·R.
  const double startScale =
      summary.varianceComponents ? std::sqrt((*summary.varianceComponents)[0].factor) : 1.0;
  Rows A;
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    const TPunktTyp& read = P[i];
    if (read.Passpunkt || read.Kontrollpunkt || !read.IstStartsystem) continue;
    const ReducedPoint rp = Reduced(read, t.startCentroid, t.targetCentroid);
    NewPointResult n = CarriedPoint(read, t);
    Jacobian(design, {rp.XS, rp.YS, rp.ZS}, A);
    const Vec3 sx = d.startObserved ? d.start[i] : Vec3{};
    for (int r = 0; r < 3; ++r) {
      double own = 0.0;
      for (int k = 0; k < 3; ++k)
        own += Square(design.S[r] * t.R[r][k]) * Square(sx[k] * startScale);
      n.sigma[r] = Fp(std::sqrt(Quadratic(s.Qc, A[r], u) + own));
    }
    result.newPoints.push_back(std::move(n));
  }

  const ParameterSigmas apriori = ParameterAccuracy(design, t, s.Qc, 1.0);
  const ParameterSigmas aposteriori = ParameterAccuracy(design, t, s.Qc, summary.s0);
  summary.sigmaAprioriTranslation = apriori.translation;
  summary.sigmaAprioriRotationGon = apriori.rotationGon;
  summary.sigmaAprioriScalePpm = apriori.scalePpm;
  result.sigmaTranslation = aposteriori.translation;
  result.sigmaRotationGon = aposteriori.rotationGon;
  result.sigmaScalePpm = aposteriori.scalePpm;
  result.correlation = apriori.correlation;
  result.rotationGon = RotationGon(t);
  result.parameterOrder = ParameterOrder(design);

  result.globalTest = GlobalTestOf(summary.vtpv, result.degreesOfFreedom);
  result.weighted = std::move(summary);
  return result;
}

}  // namespace orthavion
