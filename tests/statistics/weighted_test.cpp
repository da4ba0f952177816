// The weighted adjustment (statistics/weightedadjustment.h) against an
// independent reference (weightedreference.h: a Gauss-Markov model of the
// parameters and the true start coordinates, Gauss-Newton with numerical
// derivatives), against the unweighted adjustment where the two must agree,
// in the limit of error-free start coordinates, and in simulations: the
// global test, robust estimation of planted gross errors, variance
// components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "estimation/estimate.h"
#include "protocol/protocolwriter.h"
#include "statistics/adjustment.h"
#include "statistics/weightedadjustment.h"
#include "statistics/weightedreference.h"
#include "support/casename.h"
#include "support/random.h"

using namespace orthavion;
using namespace testsupport;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kArcSecond = std::numbers::pi / 648000;
constexpr double kGon = 200 / std::numbers::pi;  // gon per radian

using V3 = std::array<double, 3>;
Eigen::Vector3d E(const V3& v) { return {v[0], v[1], v[2]}; }
Vec3 Orth(const Eigen::Vector3d& v) { return {v[0], v[1], v[2]}; }

// ---------------------------------------------------------------------------
// Test data: a point table, its deviations, and the used control points'
// observations for the reference.

/// A similarity y = t + m·Rx(rX)·Ry(rY)·Rz(rZ)·x (horizontal5:
/// y = t + diag(m, m, 1)·Rz(rZ)·x), t at the origin.
struct Truth {
  V3 t;
  V3 angles;  // [rad]
  double m;
};

Eigen::Vector3d Carry(Model model, const Truth& tr, const Eigen::Vector3d& x) {
  if (model == Model::Horizontal5) {
    const double c = std::cos(tr.angles[2]), s = std::sin(tr.angles[2]);
    return E(tr.t) + Eigen::Vector3d(tr.m * (c * x.x() - s * x.y()), tr.m * (s * x.x() + c * x.y()), x.z());
  }
  const double m = model == Model::Rigid6 ? 1.0 : tr.m;
  return E(tr.t) + m * (WeightedReferenceModel::FromEuler(E(tr.angles)) * x);
}

struct Survey {
  PointTable P;
  Deviations d;
  std::vector<std::string> ids;          // used control points in table order
  std::vector<WeightedObservation> obs;  // theirs, in the same order

  Survey() {
    P.ResetToCentroid();
    d.start.push_back({});
    d.target.push_back({});
  }
  std::int32_t Add(const std::string& id, const Eigen::Vector3d& x, const Eigen::Vector3d& sx) {
    const std::int32_t i = P.SuchPunkt(id);
    EXPECT_EQ(static_cast<std::size_t>(i), d.start.size()) << id;
    P[i].XS = x[0];
    P[i].YS = x[1];
    P[i].ZS = x[2];
    P[i].IstStartsystem = true;
    d.start.push_back(Orth(sx));
    d.target.push_back({});
    return i;
  }
  void Target(std::int32_t i, const Eigen::Vector3d& y, const Eigen::Vector3d& sy) {
    P[i].XZ = y[0];
    P[i].YZ = y[1];
    P[i].ZZ = y[2];
    d.target[i] = Orth(sy);
  }
  void Control(const std::string& id, const Eigen::Vector3d& x, const Eigen::Vector3d& y,
               const Eigen::Vector3d& sx, const Eigen::Vector3d& sy) {
    const std::int32_t i = Add(id, x, sx);
    Target(i, y, sy);
    P[i].Passpunkt = true;
    ids.push_back(id);
    obs.push_back({x, y, sx, sy});
  }
  void Check(const std::string& id, const Eigen::Vector3d& x, const Eigen::Vector3d& y,
             const Eigen::Vector3d& sx, const Eigen::Vector3d& sy) {
    const std::int32_t i = Add(id, x, sx);
    Target(i, y, sy);
    P[i].Kontrollpunkt = true;
  }
};

/// Uniform points on a site of `size` metres about `origin` (heights over a
/// fifth of it).
std::vector<Eigen::Vector3d> LocalSite(int n, double size, const Eigen::Vector3d& origin,
                                       std::mt19937_64& g) {
  std::vector<Eigen::Vector3d> pts;
  for (int i = 0; i < n; ++i)
    pts.push_back(origin + Eigen::Vector3d(Uniform(g, -0.5, 0.5) * size, Uniform(g, -0.5, 0.5) * size,
                                           Uniform(g, -0.5, 0.5) * size * 0.2));
  return pts;
}

/// Geocentric points on a sphere of 6381 km: latitude 49.7° to 51.3°,
/// longitude 7.3° to 9.7°, heights 100 m to 600 m, around (4.0e6, 0.6e6,
/// 4.9e6) m, a network of some 200 km.
std::vector<Eigen::Vector3d> GeocentricSite(int n, std::mt19937_64& g) {
  std::vector<Eigen::Vector3d> pts;
  for (int i = 0; i < n; ++i) {
    const double lat = Uniform(g, 49.7, 51.3) * kDeg, lon = Uniform(g, 7.3, 9.7) * kDeg;
    const double r = 6381000.0 + Uniform(g, 100.0, 600.0);
    pts.push_back({r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon), r * std::sin(lat)});
  }
  return pts;
}

Eigen::Vector3d Noise(std::mt19937_64& g, const Eigen::Vector3d& sigma) {
  return {Normal(g, 0.0, sigma[0]), Normal(g, 0.0, sigma[1]), Normal(g, 0.0, sigma[2])};
}

/// σ scaled per coordinate by a factor from 1/spread to spread (log-uniform).
Eigen::Vector3d Spread(std::mt19937_64& g, const Eigen::Vector3d& sigma, double spread) {
  Eigen::Vector3d s = sigma;
  if (spread > 1)
    for (int c = 0; c < 3; ++c) s[c] *= std::exp(Uniform(g, -1.0, 1.0) * std::log(spread));
  return s;
}

// ---------------------------------------------------------------------------
// Reading the engine's result.

const ControlPointResult* Find(const AdjustmentResult& r, const std::string& id) {
  for (const ControlPointResult& p : r.controlPoints)
    if (p.id == id) return &p;
  return nullptr;
}

double SumR(const AdjustmentResult& r) {
  double sum = 0.0;
  for (const ControlPointResult& p : r.controlPoints)
    if (p.used)
      for (int k = 0; k < 3; ++k) sum += p.redundancy[k] + p.startRedundancy[k];
  return sum;
}

std::string Describe(const Transformation& t) {
  std::ostringstream os;
  os.precision(17);
  os << "startCentroid " << t.startCentroid[0] << ' ' << t.startCentroid[1] << ' ' << t.startCentroid[2]
     << " targetCentroid " << t.targetCentroid[0] << ' ' << t.targetCentroid[1] << ' '
     << t.targetCentroid[2] << " R";
  for (const Vec3& row : t.R) os << ' ' << row[0] << ' ' << row[1] << ' ' << row[2];
  os << " scale " << t.scale << " rowScale " << t.rowScale[0] << ' ' << t.rowScale[1] << ' '
     << t.rowScale[2];
  return os.str();
}

/// Every double of the two transformations the same.
::testing::AssertionResult SameDoubles(const Transformation& a, const Transformation& b) {
  bool same = a.model == b.model && a.startCentroid == b.startCentroid &&
              a.targetCentroid == b.targetCentroid && a.R == b.R && a.scale == b.scale &&
              a.rowScale == b.rowScale;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n  " << Describe(a) << "\n  " << Describe(b);
}

/// The spacing of doubles at the largest coordinate of `x`: no residual
/// computed from such coordinates is more accurate than that.
double Ulp(const Eigen::Vector3d& x) {
  const double a = x.cwiseAbs().maxCoeff();
  return std::nextafter(a, 2 * a + 1) - a;
}

/// The χ²(f) 95 % quantile by Wilson and Hilferty, within some 1 % for f ≥ 2.
double ApproxChiSquare95(int f) {
  const double a = 2.0 / (9.0 * f);
  return f * std::pow(1 - a + 1.6448536269514722 * std::sqrt(a), 3);
}

Transformation ClosedForm(const PointTable& P, Model model) {
  ProtocolWriter quiet;
  return Estimate(P, model, quiet);
}

// ---------------------------------------------------------------------------
// The engine against the reference.

struct ReferenceCase {
  const char* name;
  Model model;
  Truth truth;
  bool geocentric;
  int n;
  V3 sx, sy;      // a-priori σ per coordinate (start 0: error-free)
  double spread;  // per point and coordinate σ × [1/spread, spread]
  int errorFreeStart;  // start observed, but the first points error-free (and the next one's Z)
  bool extras;         // a check point and a new point in the table
  unsigned seed;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

const Truth kGrid150{{4512345.678, 5623456.789, 312.3}, {0.4 * kDeg, -0.3 * kDeg, 150 * kDeg}, 1.000012};
const Truth kGeocentric{{-582.3, -105.7, -414.2},
                        {1.04 * kArcSecond, 0.35 * kArcSecond, -3.08 * kArcSecond},
                        1 + 8.3e-6};

const ReferenceCase kReferenceCases[] = {
    {"similarity7 site turned 150 degrees about Z", Model::Similarity7, kGrid150, false, 10,
     {0.003, 0.003, 0.004}, {0.005, 0.005, 0.008}, 1.0, 0, false, 11},
    {"similarity7 geocentric", Model::Similarity7, kGeocentric, true, 15,
     {0.008, 0.006, 0.012}, {0.004, 0.004, 0.007}, 1.5, 0, false, 12},
    {"similarity7 unequal deviations per coordinate and point", Model::Similarity7,
     {{600000.0, 5800000.0, 100.0}, {2 * kDeg, -1.5 * kDeg, 35 * kDeg}, 0.99998}, false, 12,
     {0.002, 0.003, 0.004}, {0.004, 0.005, 0.009}, 3.0, 0, true, 13},
    {"rigid6 errors in both systems", Model::Rigid6,
     {{4512345.678, 5623456.789, 312.3}, {0.5 * kDeg, -0.4 * kDeg, 20 * kDeg}, 1.0}, false, 9,
     {0.002, 0.002, 0.003}, {0.004, 0.004, 0.006}, 2.0, 0, false, 14},
    {"horizontal5 errors in both systems", Model::Horizontal5,
     {{32512345.0, 5623456.0, 45.0}, {0, 0, -120 * kDeg}, 0.99997}, false, 10,
     {0.003, 0.003, 0.005}, {0.004, 0.004, 0.010}, 2.0, 0, true, 15},
    {"similarity7 start error-free", Model::Similarity7,
     {{4512345.678, 5623456.789, 312.3}, {0.2 * kDeg, 0.1 * kDeg, 75 * kDeg}, 1.00004}, false, 10,
     {0, 0, 0}, {0.003, 0.004, 0.006}, 3.0, 0, false, 16},
    {"similarity7 some start coordinates error-free", Model::Similarity7, kGrid150, false, 11,
     {0.003, 0.003, 0.004}, {0.005, 0.005, 0.008}, 2.0, 3, false, 17},
    {"similarity7 three points", Model::Similarity7, kGrid150, false, 3,
     {0.003, 0.003, 0.004}, {0.005, 0.005, 0.008}, 1.5, 0, false, 18},
    {"rigid6 start error-free", Model::Rigid6,
     {{1000.0, -2000.0, 3000.0}, {0.01 * kDeg, 0.02 * kDeg, 170 * kDeg}, 1.0}, false, 8,
     {0, 0, 0}, {0.004, 0.004, 0.006}, 2.0, 0, false, 19},
    {"horizontal5 start error-free", Model::Horizontal5,
     {{4512345.678, 5623456.789, 312.3}, {0, 0, 45 * kDeg}, 1.00004}, false, 9,
     {0, 0, 0}, {0.004, 0.004, 0.010}, 2.0, 0, false, 20},
};

Survey MakeSurvey(const ReferenceCase& c) {
  std::mt19937_64 g(c.seed);
  const std::vector<Eigen::Vector3d> sites =
      c.geocentric ? GeocentricSite(c.n + 2, g) : LocalSite(c.n + 2, 800.0, {1500.0, 2500.0, 100.0}, g);
  Survey s;
  s.d.startObserved = E(c.sx).maxCoeff() > 0;
  for (int i = 0; i < c.n + 2; ++i) {
    Eigen::Vector3d sx = Spread(g, E(c.sx), c.spread), sy = Spread(g, E(c.sy), c.spread);
    if (i < c.errorFreeStart) sx.setZero();
    if (i == c.errorFreeStart && c.errorFreeStart > 0) sx[2] = 0;
    const Eigen::Vector3d x = sites[i] + Noise(g, sx);
    const Eigen::Vector3d y = Carry(c.model, c.truth, sites[i]) + Noise(g, sy);
    if (i < c.n) {
      s.Control("P" + std::to_string(i + 1), x, y, sx, sy);
      if (c.extras && i == 2) s.Check("K1", x + Eigen::Vector3d(3.0, -2.0, 0.5),
                                      Carry(c.model, c.truth, sites[i] + Eigen::Vector3d(3.0, -2.0, 0.5)),
                                      sx, sy);
    } else if (c.extras && i == c.n) {
      s.Add("N1", x, sx);
    }
  }
  return s;
}

/// Starting values for the reference, away from the truth.
WeightedReferenceModel::Start Rough(const Truth& t) {
  return {E(t.t) + Eigen::Vector3d(0.5, -0.3, 0.2), E(t.angles) + Eigen::Vector3d(1e-3, -1e-3, 2e-3),
          t.m * (1 + 2e-5)};
}

class WeightedReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(WeightedReferenceTest, AgreesWithTheReference) {
  const ReferenceCase& c = GetParam();
  const Survey s = MakeSurvey(c);
  const AdjustmentResult r = WeightedAdjustment(s.P, ClosedForm(s.P, c.model), s.d, {});
  const WeightedReferenceModel model(c.model);
  const WeightedSolution ref = model.Solve(s.obs, Rough(c.truth));
  SCOPED_TRACE(::testing::Message() << "reference: " << ref.iterations << " iterations, last step "
                                    << ref.lastStep << " m");

  ASSERT_TRUE(r.weighted.has_value());
  const WeightedSummary& w = *r.weighted;
  EXPECT_EQ(w.startObserved, s.d.startObserved);
  EXPECT_EQ(r.testKind, TestKind::W);
  EXPECT_FALSE(r.sigma0.has_value());
  EXPECT_EQ(r.s, 1.0);
  ASSERT_EQ(r.degreesOfFreedom, ref.f);

  // Parameters: the translation at the origin relative to max(|t|, 1 m),
  // R's entries absolute, the scale relative; all 1e-9.
  const Transformation& T = r.transformation;
  EXPECT_EQ(T.model, c.model);
  const Vec3 t = T.Translation();
  const double tScale = std::max(ref.t.norm(), 1.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[k], ref.t[k], 1e-9 * tScale) << "t" << k;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(T.R[i][j], ref.R(i, j), 1e-9) << "R" << i << j;
  EXPECT_NEAR(T.scale, ref.m, 1e-9 * ref.m);
  if (c.model == Model::Rigid6) {
    EXPECT_EQ(T.scale, 1.0);
  }
  EXPECT_EQ(T.rowScale[0], T.scale);
  EXPECT_EQ(T.rowScale[1], T.scale);
  EXPECT_EQ(T.rowScale[2], c.model == Model::Horizontal5 ? 1.0 : T.scale);
  const Eigen::Vector3d angles = WeightedReferenceModel::Euler(ref.R) * kGon;
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(r.rotationGon[k], c.model == Model::Horizontal5 && k < 2 ? 0.0 : angles[k], 1e-7) << k;

  // vᵀPv, s0 and the global test.
  EXPECT_NEAR(w.vtpv, ref.vtpv, 1e-6 * ref.vtpv);
  EXPECT_NEAR(w.s0, ref.s0, 1e-6 * ref.s0);
  ASSERT_TRUE(r.globalTest.has_value());
  EXPECT_NEAR(r.globalTest->statistic, ref.vtpv, 1e-6 * ref.vtpv);
  EXPECT_NEAR(r.globalTest->quantile, ApproxChiSquare95(ref.f), 0.02 * ApproxChiSquare95(ref.f));
  EXPECT_EQ(r.globalTest->accepted, r.globalTest->statistic <= r.globalTest->quantile);

  // The parameters' σ a priori (variance factor 1) and a posteriori (× s0),
  // and their correlations, in the engine's order.
  const int u = model.u();
  std::vector<double> sigma(u);
  for (int j = 0; j < u; ++j) sigma[j] = std::sqrt(ref.Qparams(j, j));
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(w.sigmaAprioriTranslation[k], sigma[k], 1e-6 * sigma[k]) << k;
    EXPECT_NEAR(r.sigmaTranslation[k], ref.s0 * sigma[k], 1e-6 * ref.s0 * sigma[k]) << k;
  }
  const int firstAngle = c.model == Model::Horizontal5 ? 2 : 0;
  for (int a = 0; a < 3; ++a) {
    if (a < firstAngle) {
      EXPECT_EQ(w.sigmaAprioriRotationGon[a], 0.0);
      continue;
    }
    const double sa = sigma[3 + a - firstAngle] * kGon;
    EXPECT_NEAR(w.sigmaAprioriRotationGon[a], sa, 1e-6 * sa) << a;
    EXPECT_NEAR(r.sigmaRotationGon[a], ref.s0 * sa, 1e-6 * ref.s0 * sa) << a;
  }
  if (c.model != Model::Rigid6) {
    const double sm = sigma[u - 1] * 1e6;
    EXPECT_NEAR(w.sigmaAprioriScalePpm, sm, 1e-6 * sm);
    EXPECT_NEAR(r.sigmaScalePpm, ref.s0 * sm, 1e-6 * ref.s0 * sm);
  } else {
    EXPECT_EQ(w.sigmaAprioriScalePpm, 0.0);
  }
  ASSERT_EQ(static_cast<int>(r.correlation.size()), u);
  for (int i = 0; i < u; ++i)
    for (int j = 0; j < u; ++j)
      EXPECT_NEAR(r.correlation[i][j], ref.Qparams(i, j) / (sigma[i] * sigma[j]), 1e-6) << i << ' ' << j;

  // Per used control point and coordinate, both systems. Residuals and w to
  // 1e-6 (of σ, of max(|w|, 1)) plus two ulp of the point's coordinates:
  // zone-prefixed national-grid targets (3.2e7 m, ulp 3.7e-9 m) bound their
  // digits.
  int used = 0;
  for (const ControlPointResult& p : r.controlPoints) used += p.used ? 1 : 0;
  ASSERT_EQ(used, c.n);
  for (int i = 0; i < c.n; ++i) {
    const ControlPointResult* p = Find(r, s.ids[i]);
    ASSERT_NE(p, nullptr) << s.ids[i];
    ASSERT_TRUE(p->used) << p->id;
    const WeightedObservation& o = s.obs[i];
    const double ulpY = 2 * Ulp(o.y), ulpX = 2 * Ulp(o.x);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(::testing::Message() << p->id << " coordinate " << k);
      EXPECT_EQ(p->sigmaStart[k], o.sx[k]);
      EXPECT_EQ(p->sigmaTarget[k], o.sy[k]);
      EXPECT_NEAR(p->transformed[k], ref.Apply(o.x)[k], 2e-8);
      // Target: v = F(p, x̂) − y.
      EXPECT_NEAR(p->residual[k], ref.vTarget[i][k], 1e-6 * o.sy[k] + ulpY);
      EXPECT_NEAR(p->redundancy[k], ref.rTarget[i][k], 1e-6 * std::max(ref.rTarget[i][k], 1e-3));
      if (ref.rTarget[i][k] > 1e-3) {
        ASSERT_TRUE(p->testValue[k].has_value() && p->mdb[k].has_value());
        EXPECT_NEAR(*p->testValue[k], ref.wTarget[i][k],
                    1e-6 * std::max(std::abs(ref.wTarget[i][k]), 1.0) +
                        ulpY / (o.sy[k] * std::sqrt(ref.rTarget[i][k])));
        EXPECT_NEAR(*p->mdb[k], ref.mdbTarget[i][k], 1e-6 * ref.mdbTarget[i][k]);
      }
      // Start: v = x̂ − x; nothing where the coordinate is error-free.
      if (o.sx[k] == 0) {
        EXPECT_EQ(p->startResidual[k], 0.0);
        EXPECT_EQ(p->startRedundancy[k], 0.0);
        EXPECT_FALSE(p->startTestValue[k].has_value());
        EXPECT_FALSE(p->startMdb[k].has_value());
        continue;
      }
      EXPECT_NEAR(p->startResidual[k], ref.vStart[i][k], 1e-6 * o.sx[k] + ulpX);
      EXPECT_NEAR(p->startRedundancy[k], ref.rStart[i][k], 1e-6 * std::max(ref.rStart[i][k], 1e-3));
      if (ref.rStart[i][k] > 1e-3) {
        ASSERT_TRUE(p->startTestValue[k].has_value() && p->startMdb[k].has_value());
        EXPECT_NEAR(*p->startTestValue[k], ref.wStart[i][k],
                    1e-6 * std::max(std::abs(ref.wStart[i][k]), 1.0) +
                        ulpX / (o.sx[k] * std::sqrt(ref.rStart[i][k])));
        EXPECT_NEAR(*p->startMdb[k], ref.mdbStart[i][k], 1e-6 * ref.mdbStart[i][k]);
      }
    }
  }
  EXPECT_NEAR(SumR(r), r.degreesOfFreedom, 1e-9);

  // A check point is carried as read and compared; a new point carried.
  if (c.extras) {
    const ControlPointResult* k = Find(r, "K1");
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->used);
    const Eigen::Vector3d x(k->start[0], k->start[1], k->start[2]);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(k->transformed[j], ref.Apply(x)[j], 2e-8);
      EXPECT_NEAR(k->residual[j], k->transformed[j] - k->target[j], 1e-9);
    }
    ASSERT_EQ(r.newPoints.size(), 1u);
    EXPECT_EQ(r.newPoints[0].id, "N1");
    const Eigen::Vector3d xn(r.newPoints[0].start[0], r.newPoints[0].start[1], r.newPoints[0].start[2]);
    // Its σ: the parameters' a-priori covariance and its own start σ.
    const Eigen::Vector3d sigmaNew = ref.CarriedSigma(xn, E(s.d.start[s.P.Find("N1")]));
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(r.newPoints[0].transformed[j], ref.Apply(xn)[j], 2e-8);
      EXPECT_NEAR(r.newPoints[0].sigma[j], sigmaNew[j], 1e-6 * sigmaNew[j]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WeightedReferenceTest, ::testing::ValuesIn(kReferenceCases), CaseName());

// The reference itself: the minimum is one (a perturbation of the
// parameters or of x̂ raises vᵀPv, to first order not at all), and it does
// not depend on where it starts.
TEST(WeightedReferenceSelfTest, ConvergesToTheSameMinimumFromElsewhere) {
  for (const ReferenceCase& c : kReferenceCases) {
    SCOPED_TRACE(c.name);
    const Survey s = MakeSurvey(c);
    const WeightedReferenceModel model(c.model);
    const WeightedSolution a = model.Solve(s.obs, Rough(c.truth));
    Truth other = c.truth;
    for (double& angle : other.angles) angle -= 3e-3;
    other.m *= 1 - 5e-5;
    const WeightedSolution b = model.Solve(s.obs, Rough(other));
    // National-grid targets (ulp 1e-9 m to 4e-9 m) limit the residuals'
    // digits: vᵀPv to some 1e-8, the parameters to a few nanometres at the
    // site's extent.
    EXPECT_NEAR(a.vtpv, b.vtpv, 1e-7 * a.vtpv);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.t[k], b.t[k], 1e-10 * std::max(a.t.norm(), 1.0));
    EXPECT_LT((a.R - b.R).cwiseAbs().maxCoeff(), 1e-11);
    EXPECT_NEAR(a.m, b.m, 1e-11);
    double sumR = 0;
    for (std::size_t i = 0; i < a.rStart.size(); ++i) sumR += a.rStart[i].sum() + a.rTarget[i].sum();
    EXPECT_NEAR(sumR, a.f, 1e-9);
  }
}

// ---------------------------------------------------------------------------
// Equal target deviations, start error-free: the unweighted adjustment.

struct EqualCase {
  const char* name;
  Model model;
  Truth truth;
  bool geocentric;
  int n;
  double sigma;
  unsigned seed;
};
void PrintTo(const EqualCase& c, std::ostream* os) { *os << c.name; }

const EqualCase kEqualCases[] = {
    {"similarity7 site turned 150 degrees", Model::Similarity7, kGrid150, false, 12, 0.004, 31},
    {"similarity7 geocentric", Model::Similarity7, kGeocentric, true, 10, 0.01, 32},
    {"rigid6", Model::Rigid6, {{4512345.678, 5623456.789, 312.3}, {0.5 * kDeg, -0.4 * kDeg, 20 * kDeg}, 1.0},
     false, 8, 0.003, 33},
    {"horizontal5", Model::Horizontal5, {{32512345.0, 5623456.0, 45.0}, {0, 0, -120 * kDeg}, 0.99997},
     false, 9, 0.005, 34},
};

class WeightedEqualsUnweightedTest : public ::testing::TestWithParam<EqualCase> {};

Survey EqualSurvey(const EqualCase& c) {
  std::mt19937_64 g(c.seed);
  const auto sites = c.geocentric ? GeocentricSite(c.n, g) : LocalSite(c.n, 700.0, {1500.0, 2500.0, 100.0}, g);
  Survey s;
  const Eigen::Vector3d sy = Eigen::Vector3d::Constant(c.sigma);
  for (int i = 0; i < c.n; ++i)
    s.Control("P" + std::to_string(i + 1), sites[i], Carry(c.model, c.truth, sites[i]) + Noise(g, sy),
              Eigen::Vector3d::Zero(), sy);
  return s;
}

TEST_P(WeightedEqualsUnweightedTest, EqualTargetDeviationsAndAnErrorFreeStart) {
  const EqualCase& c = GetParam();
  const Survey s = EqualSurvey(c);

  const Transformation closed = ClosedForm(s.P, c.model);
  const AdjustmentResult r = WeightedAdjustment(s.P, closed, s.d, {});
  const AdjustmentResult withSigma0 = ComputeAdjustment(s.P, closed, c.sigma);  // Baarda's w-test
  const AdjustmentResult plain = ComputeAdjustment(s.P, closed, {});            // m0

  EXPECT_TRUE(SameDoubles(r.transformation, closed));
  EXPECT_TRUE(SameDoubles(r.transformation, withSigma0.transformation));
  ASSERT_TRUE(r.weighted.has_value());
  EXPECT_FALSE(r.weighted->startObserved);
  ASSERT_EQ(r.degreesOfFreedom, plain.degreesOfFreedom);
  // vᵀv as both compute it from national-grid coordinates: each residual
  // to some ulp of the coordinates (δ), independently, so |Δvᵀv| is some
  // 2·√(vᵀv)·δ (the worst case 2·Σ|v|·δ is √(3n) times that).
  double delta = 0.0;
  for (const WeightedObservation& o : s.obs) delta = std::max(delta, 2 * Ulp(o.y));
  const double relVV = 2 * delta / std::sqrt(plain.vv) + 1e-14;  // relative, of vᵀv
  const double relS = relVV / 2 + 1e-14;                        // of s0 and the σ a posteriori
  EXPECT_NEAR(r.weighted->s0, plain.m0 / c.sigma, relS * plain.m0 / c.sigma);
  EXPECT_NEAR(r.weighted->vtpv, plain.vv / (c.sigma * c.sigma), relVV * plain.vv / (c.sigma * c.sigma));
  EXPECT_NEAR(r.vv, plain.vv, relVV * plain.vv);
  EXPECT_NEAR(r.m0, plain.m0, relS * plain.m0);
  EXPECT_EQ(r.criticalValue, withSigma0.criticalValue);
  ASSERT_TRUE(r.globalTest && withSigma0.globalTest);
  EXPECT_NEAR(r.globalTest->statistic, withSigma0.globalTest->statistic, relVV * withSigma0.globalTest->statistic);
  EXPECT_EQ(r.globalTest->quantile, withSigma0.globalTest->quantile);
  EXPECT_EQ(r.globalTest->accepted, withSigma0.globalTest->accepted);
  // The σ a priori are those of ComputeAdjustment with σ0 = σ; a posteriori
  // those with m0.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(r.weighted->sigmaAprioriTranslation[k], withSigma0.sigmaTranslation[k],
                1e-9 * withSigma0.sigmaTranslation[k]);
    EXPECT_NEAR(r.sigmaTranslation[k], plain.sigmaTranslation[k], (1e-9 + relS) * plain.sigmaTranslation[k]);
    EXPECT_NEAR(r.weighted->sigmaAprioriRotationGon[k], withSigma0.sigmaRotationGon[k],
                1e-9 * withSigma0.sigmaRotationGon[k]);
    EXPECT_NEAR(r.sigmaRotationGon[k], plain.sigmaRotationGon[k], (1e-9 + relS) * plain.sigmaRotationGon[k]);
    EXPECT_EQ(r.rotationGon[k], plain.rotationGon[k]);
  }
  EXPECT_NEAR(r.weighted->sigmaAprioriScalePpm, withSigma0.sigmaScalePpm, 1e-9 * withSigma0.sigmaScalePpm);
  EXPECT_NEAR(r.sigmaScalePpm, plain.sigmaScalePpm, (1e-9 + relS) * plain.sigmaScalePpm);
  EXPECT_EQ(r.parameterOrder, plain.parameterOrder);
  ASSERT_EQ(r.correlation.size(), plain.correlation.size());
  for (std::size_t i = 0; i < r.correlation.size(); ++i)
    for (std::size_t j = 0; j < r.correlation.size(); ++j)
      EXPECT_NEAR(r.correlation[i][j], plain.correlation[i][j], 1e-9);

  ASSERT_EQ(r.controlPoints.size(), withSigma0.controlPoints.size());
  for (std::size_t i = 0; i < r.controlPoints.size(); ++i) {
    const ControlPointResult& a = r.controlPoints[i];
    const ControlPointResult& b = withSigma0.controlPoints[i];
    ASSERT_EQ(a.id, b.id);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(::testing::Message() << a.id << " coordinate " << k);
      EXPECT_NEAR(a.residual[k], b.residual[k], 2e-9);
      EXPECT_NEAR(a.redundancy[k], b.redundancy[k], 1e-12);
      ASSERT_TRUE(a.testValue[k] && b.testValue[k] && a.mdb[k] && b.mdb[k]);
      EXPECT_NEAR(*a.testValue[k], *b.testValue[k], 1e-6 * std::max(1.0, std::abs(*b.testValue[k])));
      EXPECT_NEAR(*a.mdb[k], *b.mdb[k], 1e-12 * *b.mdb[k]);
      EXPECT_EQ(a.startResidual[k], 0.0);
      EXPECT_EQ(a.startRedundancy[k], 0.0);
      EXPECT_FALSE(a.startTestValue[k] || a.startMdb[k]);
    }
    EXPECT_EQ(a.flagged, b.flagged);
  }
  EXPECT_NEAR(SumR(r), r.degreesOfFreedom, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Models, WeightedEqualsUnweightedTest, ::testing::ValuesIn(kEqualCases), CaseName());

// The reference with equal target deviations and an error-free start
// against the existing unweighted adjustment: the two independent solves
// agree, which vouches for the reference's cofactors and redundancies.
TEST(WeightedReferenceSelfTest, AgreesWithTheUnweightedAdjustment) {
  for (const EqualCase& c : kEqualCases) {
    SCOPED_TRACE(c.name);
    const Survey s = EqualSurvey(c);
    const AdjustmentResult u = ComputeAdjustment(s.P, ClosedForm(s.P, c.model), c.sigma);
    const WeightedReferenceModel model(c.model);
    const WeightedSolution ref = model.Solve(s.obs, Rough(c.truth));
    const Vec3 t = u.transformation.Translation();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[k], ref.t[k], 1e-9 * std::max(ref.t.norm(), 1.0));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(u.transformation.R[i][j], ref.R(i, j), 1e-9);
    EXPECT_NEAR(u.transformation.scale, ref.m, 1e-9);
    EXPECT_NEAR(u.globalTest->statistic, ref.vtpv, 1e-6 * ref.vtpv);
    const int firstAngle = c.model == Model::Horizontal5 ? 2 : 0;
    for (int k = 0; k < 3; ++k) {
      const double st = std::sqrt(ref.Qparams(k, k));  // a priori: σ already in P
      EXPECT_NEAR(u.sigmaTranslation[k], st, 1e-6 * st);
      if (k >= firstAngle) {
        const int j = 3 + k - firstAngle;
        const double sa = std::sqrt(ref.Qparams(j, j)) * kGon;
        EXPECT_NEAR(u.sigmaRotationGon[k], sa, 1e-6 * sa);
      }
    }
    if (c.model != Model::Rigid6) {
      const double sm = std::sqrt(ref.Qparams(model.u() - 1, model.u() - 1)) * 1e6;
      EXPECT_NEAR(u.sigmaScalePpm, sm, 1e-6 * sm);
    }
    for (int i = 0; i < model.u(); ++i)
      for (int j = 0; j < model.u(); ++j)
        EXPECT_NEAR(u.correlation[i][j],
                    ref.Qparams(i, j) / std::sqrt(ref.Qparams(i, i) * ref.Qparams(j, j)), 1e-6);
    for (int i = 0; i < c.n; ++i)
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(u.controlPoints[i].residual[k], ref.vTarget[i][k], 1e-6 * c.sigma);
        EXPECT_NEAR(u.controlPoints[i].redundancy[k], ref.rTarget[i][k], 1e-9);
        EXPECT_NEAR(*u.controlPoints[i].testValue[k], ref.wTarget[i][k], 1e-6 * std::max(1.0, std::abs(ref.wTarget[i][k])));
        EXPECT_NEAR(*u.controlPoints[i].mdb[k], ref.mdbTarget[i][k], 1e-6 * ref.mdbTarget[i][k]);
      }
  }
}

// What the variance-component test below rests on, by the reference: with
// every start σ alike and every target σ alike (isotropic), the groups'
// vᵀ_g P_g v_g / r_g are equal whatever the noise.
TEST(WeightedReferenceSelfTest, UniformIsotropicGroupsGiveEqualFactors) {
  std::mt19937_64 g(74);
  const Truth truth{{4512345.678, 5623456.789, 312.3}, {0.2 * kDeg, -0.3 * kDeg, 40 * kDeg}, 1.0001};
  const auto sites = LocalSite(30, 800.0, {1500.0, 2500.0, 100.0}, g);
  std::vector<WeightedObservation> obs;
  const Eigen::Vector3d sx = Eigen::Vector3d::Constant(0.001), sy = Eigen::Vector3d::Constant(0.005);
  for (const Eigen::Vector3d& x : sites)
    obs.push_back({x + Noise(g, 3 * sx), Carry(Model::Similarity7, truth, x) + Noise(g, sy), sx, sy});
  const WeightedSolution ref = WeightedReferenceModel(Model::Similarity7).Solve(obs, Rough(truth));
  double ps = 0, pt = 0, rs = 0, rt = 0;
  for (std::size_t i = 0; i < obs.size(); ++i) {
    ps += ref.vStart[i].cwiseQuotient(sx).squaredNorm();
    pt += ref.vTarget[i].cwiseQuotient(sy).squaredNorm();
    rs += ref.rStart[i].sum();
    rt += ref.rTarget[i].sum();
  }
  EXPECT_NEAR(rs / rt, ref.m * ref.m * 1.0 / 25.0, 1e-9);
  EXPECT_NEAR(ps / rs, pt / rt, 1e-7 * (pt / rt));
}

// ---------------------------------------------------------------------------
// Start deviations going to zero: Gauss-Helmert goes to Gauss-Markov. The
// difference is of the order (σx/σy)² (unequal target deviations, so that
// the start errors do not just scale every weight alike).

TEST(WeightedLimitTest, StartDeviationsGoingToZeroGiveTheGaussMarkovResult) {
  for (const Model model : {Model::Similarity7, Model::Rigid6, Model::Horizontal5}) {
    SCOPED_TRACE(ModelName(model));
    std::mt19937_64 g(41);
    const Truth truth{{1000.0, -2000.0, 50.0}, {0.3 * kDeg, -0.2 * kDeg, 60 * kDeg}, 1.00002};
    const auto sites = LocalSite(12, 600.0, {1500.0, 2500.0, 100.0}, g);
    Survey s;
    for (int i = 0; i < 12; ++i) {
      const Eigen::Vector3d sy = Spread(g, {0.005, 0.005, 0.008}, 3.0);
      s.Control("P" + std::to_string(i + 1), sites[i], Carry(model, truth, sites[i]) + Noise(g, sy),
                Eigen::Vector3d::Zero(), sy);
    }
    const Transformation closed = ClosedForm(s.P, model);
    const AdjustmentResult gm = WeightedAdjustment(s.P, closed, s.d, {});
    ASSERT_FALSE(gm.weighted->startObserved);
    const double sigmaY = 0.005;
    for (const double eps : {1e-4, 1e-6, 1e-8}) {
      SCOPED_TRACE(::testing::Message() << "σ start " << eps);
      Deviations d = s.d;
      d.startObserved = true;
      for (std::size_t i = 1; i < d.start.size(); ++i) d.start[i] = {eps, eps, eps};
      const AdjustmentResult gh = WeightedAdjustment(s.P, closed, d, {});
      ASSERT_TRUE(gh.weighted->startObserved);
      const double q = (eps / sigmaY) * (eps / sigmaY);  // the order of the difference
      // The transformations at the control points.
      double shift = 0.0;
      for (int i = 1; i <= s.P.High(); ++i) {
        const Vec3 a = gh.transformation.Apply(s.P[i].XS, s.P[i].YS, s.P[i].ZS);
        const Vec3 b = gm.transformation.Apply(s.P[i].XS, s.P[i].YS, s.P[i].ZS);
        for (int k = 0; k < 3; ++k) shift = std::max(shift, std::abs(a[k] - b[k]));
      }
      EXPECT_LE(shift, std::max(10 * q * sigmaY, 1e-11));
      EXPECT_NEAR(gh.weighted->s0, gm.weighted->s0, std::max(10 * q, 1e-10) * gm.weighted->s0);
      double rStart = 0.0, dr = 0.0, dw = 0.0;
      for (std::size_t i = 0; i < gh.controlPoints.size(); ++i)
        for (int k = 0; k < 3; ++k) {
          rStart += gh.controlPoints[i].startRedundancy[k];
          dr = std::max(dr, std::abs(gh.controlPoints[i].redundancy[k] - gm.controlPoints[i].redundancy[k]));
          if (gh.controlPoints[i].testValue[k] && gm.controlPoints[i].testValue[k])
            dw = std::max(dw, std::abs(*gh.controlPoints[i].testValue[k] - *gm.controlPoints[i].testValue[k]));
          else
            ADD_FAILURE() << "a test value missing";
        }
      EXPECT_LE(rStart, 10 * q * gh.degreesOfFreedom + 1e-12);
      EXPECT_LE(dr, std::max(10 * q, 1e-9));
      EXPECT_LE(dw, std::max(10 * q, 1e-7));
      EXPECT_NEAR(SumR(gh), gh.degreesOfFreedom, 1e-9);
    }
  }
}

// ---------------------------------------------------------------------------
// Simulations.

// 1000 data sets, errors in both systems drawn with the stated deviations:
// the global test (5 %) accepts about 95 %; stated at half their size it
// rejects nearly all (8 points, f = 17: vᵀPv is then 4·χ²(17)).
TEST(WeightedSimulationTest, GlobalTestAcceptsCorrectAndRejectsUnderstatedDeviations) {
  constexpr int kRuns = 1000;
  std::mt19937_64 g(51);
  const Truth truth{{4512345.678, 5623456.789, 312.3}, {0.3 * kDeg, -0.2 * kDeg, 110 * kDeg}, 1.00003};
  const auto sites = LocalSite(8, 500.0, {1500.0, 2500.0, 100.0}, g);
  std::vector<Eigen::Vector3d> sx, sy;
  for (int i = 0; i < 8; ++i) {
    sx.push_back(Spread(g, {0.002, 0.002, 0.003}, 2.0));
    sy.push_back(Spread(g, {0.004, 0.004, 0.006}, 2.0));
  }
  int accepted = 0, rejectedHalf = 0;
  double sumVtpv = 0.0, worstSumR = 0.0;
  int f = 0;
  for (int run = 0; run < kRuns; ++run) {
    Survey s;
    s.d.startObserved = true;
    for (int i = 0; i < 8; ++i)
      s.Control("P" + std::to_string(i + 1), sites[i] + Noise(g, sx[i]),
                Carry(Model::Similarity7, truth, sites[i]) + Noise(g, sy[i]), sx[i], sy[i]);
    const Transformation closed = ClosedForm(s.P, Model::Similarity7);
    const AdjustmentResult r = WeightedAdjustment(s.P, closed, s.d, {});
    ASSERT_TRUE(r.globalTest.has_value());
    accepted += r.globalTest->accepted ? 1 : 0;
    sumVtpv += r.weighted->vtpv;
    f = r.degreesOfFreedom;
    worstSumR = std::max(worstSumR, std::abs(SumR(r) - f));
    Deviations half = s.d;
    for (std::size_t i = 1; i < half.start.size(); ++i)
      for (int k = 0; k < 3; ++k) {
        half.start[i][k] /= 2;
        half.target[i][k] /= 2;
      }
    const AdjustmentResult h = WeightedAdjustment(s.P, closed, half, {});
    rejectedHalf += h.globalTest->accepted ? 0 : 1;
  }
  EXPECT_EQ(f, 17);
  EXPECT_GE(accepted, 930) << "of " << kRuns;
  EXPECT_GE(rejectedHalf, 900) << "of " << kRuns;
  // E[vᵀPv] = f; the mean of 1000 has σ √(2f/1000) ≈ 0.18.
  EXPECT_NEAR(sumVtpv / kRuns, f, 1.0);
  EXPECT_LE(worstSumR, 1e-9);
}

// Robust estimation: 20 points, 5 mm on the targets, two neighbouring points
// with gross errors of 5 cm and 8 cm.
struct RobustData {
  Survey clean, planted;
};

const Truth kRobustTruth{{4512345.678, 5623456.789, 312.3}, {0.2 * kDeg, -0.3 * kDeg, 40 * kDeg}, 1.00001};

RobustData RobustSurvey() {
  // The seed is chosen (among the first 400, four qualify): no clean |w|
  // above 1.7, checked below by the reference, so that every clean point's
  // robust weight may stay near 1 (Huber 1.5/|w|, Danish 1 up to 2).
  std::mt19937_64 g(193);
  const Truth& truth = kRobustTruth;
  auto sites = LocalSite(20, 1000.0, {1500.0, 2500.0, 100.0}, g);
  sites[7] = sites[6] + Eigen::Vector3d(12.0, -9.0, 0.5);  // P8 beside P7
  const Eigen::Vector3d sy = Eigen::Vector3d::Constant(0.005);
  RobustData data;
  for (int i = 0; i < 20; ++i) {
    const Eigen::Vector3d y = Carry(Model::Similarity7, truth, sites[i]) + Noise(g, sy);
    Eigen::Vector3d gross = Eigen::Vector3d::Zero();
    if (i == 6) gross = {0.05, 0.0, 0.0};
    if (i == 7) gross = {0.0, 0.08, 0.0};
    const std::string id = "P" + std::to_string(i + 1);
    data.clean.Control(id, sites[i], y, Eigen::Vector3d::Zero(), sy);
    data.planted.Control(id, sites[i], y + gross, Eigen::Vector3d::Zero(), sy);
  }
  return data;
}

TEST(WeightedRobustTest, FindsTwoNeighbouringGrossErrors) {
  const RobustData data = RobustSurvey();
  {
    // The data's own premise, by the reference: the clean points are
    // unremarkable, so their robust weights may stay near 1.
    const WeightedSolution ref =
        WeightedReferenceModel(Model::Similarity7).Solve(data.clean.obs, Rough(kRobustTruth));
    for (const Eigen::Vector3d& w : ref.wTarget) ASSERT_LT(w.cwiseAbs().maxCoeff(), 1.7);
  }
  const AdjustmentResult clean =
      WeightedAdjustment(data.clean.P, ClosedForm(data.clean.P, Model::Similarity7), data.clean.d, {});
  ASSERT_TRUE(clean.weighted && clean.weighted->suspected.empty());
  const Transformation closed = ClosedForm(data.planted.P, Model::Similarity7);
  for (const RobustKind kind : {RobustKind::Huber, RobustKind::Danish}) {
    SCOPED_TRACE(kind == RobustKind::Huber ? "Huber" : "Danish");
    WeightedOptions options;
    options.robust = kind;
    const AdjustmentResult r = WeightedAdjustment(data.planted.P, closed, data.planted.d, options);
    ASSERT_TRUE(r.weighted.has_value());
    EXPECT_EQ(r.weighted->robust, kind);
    EXPECT_GT(r.weighted->robustIterations, 0);
    EXPECT_EQ(r.weighted->suspected, (std::vector<std::string>{"P7", "P8"}));

    // Within 2σ (the clean estimate's, a posteriori) of the clean estimate.
    const Vec3 t = r.transformation.Translation(), tc = clean.transformation.Translation();
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(std::abs(t[k] - tc[k]), 2 * clean.sigmaTranslation[k]) << "t" << k;
      EXPECT_LE(std::abs(r.rotationGon[k] - clean.rotationGon[k]), 2 * clean.sigmaRotationGon[k]) << "r" << k;
    }
    EXPECT_LE(std::abs(r.transformation.scale - clean.transformation.scale) * 1e6, 2 * clean.sigmaScalePpm);

    for (const ControlPointResult& p : r.controlPoints) {
      ASSERT_TRUE(p.robustWeight.has_value()) << p.id;
      // Redundancy numbers of the reweighted adjustment, each within [0, 1].
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(p.redundancy[k], 0.0) << p.id << ' ' << k;
        EXPECT_LE(p.redundancy[k], 1.0 + 1e-12) << p.id << ' ' << k << ", robust weight " << *p.robustWeight;
      }
      if (p.id == "P7" || p.id == "P8")
        EXPECT_LT(*p.robustWeight, 0.3) << p.id;
      else
        EXPECT_GE(*p.robustWeight, 0.7) << p.id;
    }
    EXPECT_NEAR(SumR(r), r.degreesOfFreedom, 1e-9);
  }
}

// Variance components, 300 points, errors in both systems.
struct ComponentData {
  Survey s;
  std::vector<Eigen::Vector3d> statedStart, statedTarget;
};

/// Start noise 3 × its stated σ (stated `startStated(i)`), target noise as
/// stated (5 mm).
template <typename Stated>
ComponentData ComponentSurvey(unsigned seed, Stated startStated) {
  std::mt19937_64 g(seed);
  const Truth truth{{4512345.678, 5623456.789, 312.3}, {0.2 * kDeg, -0.3 * kDeg, 40 * kDeg}, 1.00001};
  const auto sites = LocalSite(300, 1500.0, {1500.0, 2500.0, 100.0}, g);
  ComponentData data;
  data.s.d.startObserved = true;
  const Eigen::Vector3d sy = Eigen::Vector3d::Constant(0.005);
  for (int i = 0; i < 300; ++i) {
    const Eigen::Vector3d sx = Eigen::Vector3d::Constant(startStated(i));
    data.s.Control("P" + std::to_string(i + 1), sites[i] + Noise(g, 3 * sx),
                   Carry(Model::Similarity7, truth, sites[i]) + Noise(g, sy), sx, sy);
    data.statedStart.push_back(sx);
    data.statedTarget.push_back(sy);
  }
  return data;
}

void ExpectConsistentComponents(const ComponentData& data, const AdjustmentResult& r) {
  ASSERT_TRUE(r.weighted && r.weighted->varianceComponents);
  const auto& vc = *r.weighted->varianceComponents;
  EXPECT_NEAR(r.weighted->s0, 1.0, 1e-4);
  double rs = 0, rt = 0;
  for (std::size_t i = 0; i < r.controlPoints.size(); ++i) {
    const ControlPointResult& p = r.controlPoints[i];
    for (int k = 0; k < 3; ++k) {
      rs += p.startRedundancy[k];
      rt += p.redundancy[k];
      // The deviations in the result are the rescaled ones.
      EXPECT_NEAR(p.sigmaStart[k], data.statedStart[i][k] * std::sqrt(vc[0].factor), 1e-6 * p.sigmaStart[k]);
      EXPECT_NEAR(p.sigmaTarget[k], data.statedTarget[i][k] * std::sqrt(vc[1].factor), 1e-6 * p.sigmaTarget[k]);
    }
  }
  EXPECT_NEAR(vc[0].redundancy, rs, 1e-9);
  EXPECT_NEAR(vc[1].redundancy, rt, 1e-9);
  EXPECT_NEAR(rs + rt, r.degreesOfFreedom, 1e-9);
}

// Stated start deviations that differ from point to point (0.5 mm and 2 mm
// in turn), so that the two groups can be told apart: the start factor
// comes out near 3² = 9, the target's near 1. One σ of the estimates is
// some 1.2 and 0.08 here; the bounds are about 3.5σ.
TEST(WeightedVarianceComponentTest, FindsTheStartDeviationsThreeTimesTooSmall) {
  const ComponentData data = ComponentSurvey(71, [](int i) { return i % 2 ? 0.002 : 0.0005; });
  WeightedOptions options;
  options.varianceComponents = true;
  const AdjustmentResult r =
      WeightedAdjustment(data.s.P, ClosedForm(data.s.P, Model::Similarity7), data.s.d, options);
  ExpectConsistentComponents(data, r);
  const auto& vc = *r.weighted->varianceComponents;
  EXPECT_GT(vc[0].factor, 5.0);
  EXPECT_LT(vc[0].factor, 13.0);
  EXPECT_GT(vc[1].factor, 0.72);
  EXPECT_LT(vc[1].factor, 1.28);
}

// The same with every start deviation 1 mm and every target deviation
// 5 mm, as in the request: then each point's residual covariance is
// (m²σx² + σy²)·I, and the data tell only that sum, not its two parts. The
// estimator σ̂²_g = vᵀ_g P_g v_g / r_g then gives both groups the same
// factor (r_start / r_target = m²σx²/σy² exactly, and so the shares of vᵀPv),
// (9 + 25)/(1 + 25) ≈ 1.31 in expectation (σ ≈ 0.06), not 9 and 1.
TEST(WeightedVarianceComponentTest, CannotSeparateUniformIsotropicGroups) {
  const ComponentData data = ComponentSurvey(72, [](int) { return 0.001; });
  WeightedOptions options;
  options.varianceComponents = true;
  const AdjustmentResult r =
      WeightedAdjustment(data.s.P, ClosedForm(data.s.P, Model::Similarity7), data.s.d, options);
  ExpectConsistentComponents(data, r);
  const auto& vc = *r.weighted->varianceComponents;
  EXPECT_NEAR(vc[0].factor, vc[1].factor, 1e-6 * vc[1].factor);
  EXPECT_GT(vc[1].factor, 1.1);
  EXPECT_LT(vc[1].factor, 1.55);
}

// Start error-free: one group; its factor is the first estimate's vᵀPv / f,
// the start's 1 with redundancy 0.
TEST(WeightedVarianceComponentTest, OneGroupWhenTheStartIsErrorFree) {
  std::mt19937_64 g(73);
  const Truth truth{{4512345.678, 5623456.789, 312.3}, {0.2 * kDeg, -0.3 * kDeg, 40 * kDeg}, 1.00001};
  const auto sites = LocalSite(30, 800.0, {1500.0, 2500.0, 100.0}, g);
  Survey s;
  for (int i = 0; i < 30; ++i) {
    const Eigen::Vector3d sy = Spread(g, {0.005, 0.005, 0.008}, 2.0);
    s.Control("P" + std::to_string(i + 1), sites[i], Carry(Model::Similarity7, truth, sites[i]) + Noise(g, 2 * sy),
              Eigen::Vector3d::Zero(), sy);
  }
  const Transformation closed = ClosedForm(s.P, Model::Similarity7);
  const AdjustmentResult plain = WeightedAdjustment(s.P, closed, s.d, {});
  WeightedOptions options;
  options.varianceComponents = true;
  const AdjustmentResult r = WeightedAdjustment(s.P, closed, s.d, options);
  ASSERT_TRUE(r.weighted && r.weighted->varianceComponents);
  const auto& vc = *r.weighted->varianceComponents;
  EXPECT_EQ(vc[0].factor, 1.0);
  EXPECT_EQ(vc[0].redundancy, 0.0);
  EXPECT_NEAR(vc[1].factor, plain.weighted->vtpv / plain.degreesOfFreedom, 1e-6 * vc[1].factor);
  EXPECT_NEAR(vc[1].redundancy, r.degreesOfFreedom, 1e-9);
  EXPECT_NEAR(r.weighted->s0, 1.0, 1e-4);
  // Weights scaled alike: the same estimate (up to rounding).
  for (int i = 1; i <= s.P.High(); ++i) {
    const Vec3 a = r.transformation.Apply(s.P[i].XS, s.P[i].YS, s.P[i].ZS);
    const Vec3 b = plain.transformation.Apply(s.P[i].XS, s.P[i].YS, s.P[i].ZS);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-8);
  }
}

}  // namespace
