// The weighted adjustment as a run: the estimate in force, the protocol's
// sections, snooping and exclusion with weights, and the plain run untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "estimation/similarity.h"
#include "protocol/protocolfile.h"
#include "statistics/adjustmentrun.h"
#include "support/random.h"
#include "support/testdir.h"

using namespace orthavion;
using namespace testsupport;

namespace {

// Twelve control points with 5 mm of noise on the targets and 3 mm on the
// starts (fixed seed), a 6 cm error on the X of P7, and one new point.
struct Site {
  // dir owns the written files for the Site's lifetime; start and target hold the full paths of
  // the start and target point files.
  TestDir dir;
  std::string start, target;
  explicit Site(bool planted) {
    // The true transformation; the target coordinates are derived from the clean start coordinates
    // through it before any noise is added.
    const Similarity truth{1.0000123, 0.01, -0.02, 2.5, {4512345.678, 5623456.789, 312.3}};
    auto pts = SitePoints(12, 800.0, {1000.0, 2000.0, 100.0}, false, 11);
    std::vector<Point> target;
    // Fixed seed: each point draws three target noises and then three start noises, so reordering
    // these loops changes every value.
    std::mt19937 gen(42);
    for (Point& p : pts) {
      Eigen::Vector3d y = truth.Apply(p.x);
      for (int c = 0; c < 3; ++c) y[c] += Normal(gen, 0.0, 0.005);
      // The start noise comes after the target was computed, so the start coordinates carry an
      // error of their own that the target does not follow.
      for (int c = 0; c < 3; ++c) p.x[c] += Normal(gen, 0.0, 0.003);
      // Only P7's X gets the 6 cm error, and only when planted is true.
      if (planted && p.nr == "P7") y.x() += 0.06;
      target.push_back({p.nr, y});
    }
    // N1 is added after the targets were built, so it appears only in the start file and is a new
    // point.
    pts.push_back({"N1", {1100.0, 2100.0, 105.0}});
    start = dir.write("s.txt", PointFileText(pts));
    // this-> is needed because the local vector named target hides the member.
    this->target = dir.write("z.txt", PointFileText(target));
  }
};

std::vector<std::string> Lines(const RunState& state) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < state.protocol.Count(); ++i) lines.emplace_back(state.protocol.Line(i));
  return lines;
}

bool Has(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// A start of nullopt leaves the start coordinates without a deviation; the first test maps that to
// startObserved false and the Gauß-Markov model.
AdjustmentOptions Weighted(std::optional<double> start, double target) {
  AdjustmentOptions o;
  o.deviations.start = start;
  o.deviations.target = target;
  return o;
}

}  // namespace

TEST(WeightedRunTest, TheWeightedEstimateIsInForceAndItsSectionsFollowTheExistingOnes) {
  struct Case {
    const char* name;
    std::optional<double> start;
    bool startTable;
  };
  // One run per model: without a start deviation no start residual table is expected, with 3 mm
  // one is.
  for (const Case& c : {Case{"Gauß-Markov", std::nullopt, false}, Case{"Gauß-Helmert", 0.003, true}}) {
    Site site(false);
    RunState state;
    AdjustmentOptions options = Weighted(c.start, 0.005);
    options.statistics = true;
    const AdjustmentResult r = AdjustmentRun(state, site.start, site.target, options);
    ASSERT_TRUE(r.weighted) << c.name;
    ASSERT_TRUE(state.transformation);
    EXPECT_EQ(state.transformation->Affine().offset, r.transformation.Affine().offset) << c.name;
    EXPECT_EQ(r.weighted->startObserved, c.start.has_value());
    EXPECT_TRUE(r.globalTest && r.globalTest->accepted) << c.name << " vtpv " << r.weighted->vtpv;
    const auto lines = Lines(state);
    EXPECT_TRUE(Has(lines, "Parameter der Ausgleichung mit Standardabweichungen a priori (Iterationen: "));
    EXPECT_TRUE(Has(lines, c.start ? "Gauß-Helmert-Modell" : "Gauß-Markov-Modell, gewichtet"));
    EXPECT_EQ(Has(lines, "Startsystem: Verbesserungen"), c.startTable) << c.name;
    EXPECT_TRUE(Has(lines, "Sigma a priori  Sigma a posteriori"));
    // The weighted sections stand after the statistics.
    std::size_t statistics = 0, weighted = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == "Genauigkeit der Parameter") statistics = i;
      if (lines[i] == "Ausgleichung mit Standardabweichungen a priori") weighted = i;
    }
    EXPECT_LT(statistics, weighted) << c.name;
    // Σr = f over both systems.
    double sum = 0.0;
    for (const ControlPointResult& p : r.controlPoints)
      for (int k = 0; k < 3; ++k) sum += p.redundancy[k] + p.startRedundancy[k];
    EXPECT_NEAR(sum, r.degreesOfFreedom, 1e-9) << c.name;
  }
}

TEST(WeightedRunTest, EqualDeviationsGiveTheUnweightedParametersExactly) {
  Site site(false);
  RunState state;
  const AdjustmentResult plain = AdjustmentRun(state, site.start, site.target, {});
  // With no start deviation and one target deviation for every component all weights are equal, so
  // the parameters must match the plain run bit for bit and one iteration must suffice. Both runs
  // share one RunState.
  const AdjustmentResult w = AdjustmentRun(state, site.start, site.target, Weighted({}, 0.004));
  EXPECT_EQ(w.transformation.R, plain.transformation.R);
  EXPECT_EQ(w.transformation.scale, plain.transformation.scale);
  EXPECT_EQ(w.transformation.targetCentroid, plain.transformation.targetCentroid);
  EXPECT_EQ(w.weighted->iterations, 1);
  // The plain run forms its residuals with the translation added to both
  // sides (national-grid sizes, a few 1e-10 m); the weighted one about the
  // centroids.
  EXPECT_NEAR(w.weighted->s0, plain.m0 / 0.004, 1e-6 * plain.m0 / 0.004);
  for (std::size_t i = 0; i < w.controlPoints.size(); ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(w.controlPoints[i].redundancy[k], plain.controlPoints[i].redundancy[k], 1e-12);
}

TEST(WeightedRunTest, SnoopingWithWeightsExcludesThePlantedErrorOnly) {
  Site site(true);
  RunState state;
  AdjustmentOptions options = Weighted(0.003, 0.005);
  options.snooping = true;
  const AdjustmentResult r = AdjustmentRun(state, site.start, site.target, options);
  ASSERT_EQ(r.snooping.size(), 1u);
  EXPECT_EQ(r.snooping[0].id, "P7");
  // Every point but P7 must still be used after snooping.
  for (const ControlPointResult& p : r.controlPoints) EXPECT_EQ(p.used, p.id != "P7") << p.id;
}

TEST(WeightedRunTest, RobustEstimatesNameThePlantedErrorWithAndWithoutDeviations) {
  for (const RobustKind kind : {RobustKind::Huber, RobustKind::Danish})
    for (const bool deviations : {true, false}) {
      Site site(true);
      RunState state;
      // Without deviations the options are plain, yet a robust kind must still yield a weighted
      // result, as the ASSERT below requires.
      AdjustmentOptions options = deviations ? Weighted(0.003, 0.005) : AdjustmentOptions{};
      options.robust = kind;
      const AdjustmentResult r = AdjustmentRun(state, site.start, site.target, options);
      ASSERT_TRUE(r.weighted);
      EXPECT_EQ(r.weighted->suspected, std::vector<std::string>{"P7"})
          << static_cast<int>(kind) << deviations;
      for (const ControlPointResult& p : r.controlPoints)
        if (p.id == "P7")
          EXPECT_LT(*p.robustWeight, 0.5);
        else
          EXPECT_GT(*p.robustWeight, 0.5) << p.id;
      EXPECT_TRUE(Has(Lines(state), "Vermutete grobe Fehler: P7"));
    }
}

TEST(WeightedRunTest, VarianceComponentsBringBothFactorsToOne) {
  Site site(false);
  RunState state;
  // The start's noise is 3 mm but is stated as 1 mm, so the start component's factor must move
  // away from 1; once both factors are estimated, s0 comes out at 1.
  AdjustmentOptions options = Weighted(0.001, 0.005);  // the start's 3 mm stated as 1 mm
  options.varianceComponents = true;
  const AdjustmentResult r = AdjustmentRun(state, site.start, site.target, options);
  ASSERT_TRUE(r.weighted && r.weighted->varianceComponents);
  const auto& vc = *r.weighted->varianceComponents;
  EXPECT_NE(vc[0].factor, 1.0);
  EXPECT_NE(vc[1].factor, 1.0);
  EXPECT_NEAR(vc[0].redundancy + vc[1].redundancy, r.degreesOfFreedom, 1e-9);
  EXPECT_NEAR(r.weighted->s0, 1.0, 1e-4);
  // The start sigma after estimation is the stated one scaled by the root of its factor: a factor
  // of 9 would give 0.001 × 3 = 0.003.
  EXPECT_NEAR(r.controlPoints[0].sigmaStart[0], 0.001 * std::sqrt(vc[0].factor), 1e-12);
}
