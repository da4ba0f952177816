// Data snooping on a planted gross error, exclusion as check points, and
// the run without options equal to the plain run.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "estimation/run.h"
#include "estimation/similarity.h"
#include "protocol/protocolfile.h"
#include "statistics/adjustmentrun.h"
#include "support/random.h"
#include "support/testdir.h"

using namespace orthavion;
using namespace testsupport;

namespace {

// Twelve control points with 5 mm of normal noise (fixed seed) and a 6 cm
// error on the X of P7, and one new point.
struct PlantedCase {
  TestDir dir;
  std::string start, target;
  PlantedCase() {
    // The target points are the start points carried by one fixed similarity, so they differ from
    // it only by the drawn noise and the planted error.
    const Similarity truth{1.0000123, 0.01, -0.02, 2.5, {4512345.678, 5623456.789, 312.3}};
    auto pts = SitePoints(12, 800.0, {1000.0, 2000.0, 100.0}, false, 11);
    std::vector<Point> target;
    // The fixed seed gives the same noise for every PlantedCase, so P7 stays the worst point and
    // the counted protocol lines stay the same.
    std::mt19937 gen(42);
    for (const Point& p : pts) {
      Eigen::Vector3d y = truth.Apply(p.x);
      for (int c = 0; c < 3; ++c) y[c] += Normal(gen, 0.0, 0.005);
      // The 6 cm goes on after the noise, so P7's target X is too large and its residual,
      // transformed minus target, comes out near −0.06.
      if (p.nr == "P7") y.x() += 0.06;
      target.push_back({p.nr, y});
    }
    // N1 is appended to the start points only after the target loop, so it has no target
    // coordinates and is a new point.
    pts.push_back({"N1", {1100.0, 2100.0, 105.0}});
    start = dir.write("s.txt", PointFileText(pts));
    // this-> is needed because the local vector named target hides the member.
    this->target = dir.write("z.txt", PointFileText(target));
  }
};

// The used point with the largest |test value|.
std::string Worst(const AdjustmentResult& r) {
  std::string id;
  // Starting at −1 lets any test value win; points not used and empty test values are skipped, a
  // tie keeps the first point, and without any value the result is empty.
  double largest = -1.0;
  for (const ControlPointResult& p : r.controlPoints)
    for (const auto& w : p.testValue)
      if (p.used && w && std::fabs(*w) > largest) {
        largest = std::fabs(*w);
        id = p.id;
      }
  return id;
}

TEST(SnoopingTest, ThePlantedErrorHasTheLargestTestValueAndIsTheOnlyPointExcluded) {
  // The run is made once without sigma0 and once with 5 mm, the noise level; the message at the
  // assertion names the two tests "tau" and "w".
  for (const std::optional<double> sigma0 : {std::optional<double>(), std::optional<double>(0.005)}) {
    PlantedCase c;
    RunState state;
    AdjustmentOptions options;
    options.sigma0 = sigma0;
    const AdjustmentResult plain = AdjustmentRun(state, c.start, c.target, options);
    EXPECT_EQ(Worst(plain), "P7");

    options.snooping = true;
    // The same state serves both runs, so the snooping run follows a plain run on it.
    const AdjustmentResult snooped = AdjustmentRun(state, c.start, c.target, options);
    ASSERT_EQ(snooped.snooping.size(), 1u) << (sigma0 ? "w" : "tau");
    EXPECT_EQ(snooped.snooping[0].id, "P7");
    EXPECT_LT(snooped.snooping[0].testValue, -snooped.criticalValue);  // v = transformed − target
    // After snooping, only P7 is unused and no remaining point is flagged.
    for (const ControlPointResult& p : snooped.controlPoints) {
      EXPECT_EQ(p.used, p.id != "P7") << p.id;
      EXPECT_FALSE(p.flagged) << p.id;
    }
    // The check point's residual shows the planted error.
    EXPECT_NEAR(snooped.controlPoints[6].residual[0], -0.06, 0.015);
    // 11 used points times 3 coordinates minus 7 parameters gives 26.
    EXPECT_EQ(snooped.degreesOfFreedom, 3 * 11 - 7);
  }
}

TEST(SnoopingTest, SnoopingEqualsExcludingItsPoints) {
  PlantedCase c;
  // Separate states keep the two runs from sharing anything but the files.
  RunState a, b;
  AdjustmentOptions snoop, exclude;
  snoop.snooping = true;
  exclude.exclude = {"P7"};
  const AdjustmentResult rs = AdjustmentRun(a, c.start, c.target, snoop);
  const AdjustmentResult re = AdjustmentRun(b, c.start, c.target, exclude);
  // The same estimate, bit for bit: each estimate starts from the points as read.
  EXPECT_EQ(rs.transformation.Translation(), re.transformation.Translation());
  EXPECT_EQ(rs.transformation.R, re.transformation.R);
  EXPECT_EQ(rs.transformation.scale, re.transformation.scale);
  // Snooping adds exactly three protocol lines, and the last of them starts with the first
  // excluded point.
  ASSERT_EQ(a.protocol.Count() , b.protocol.Count() + 3);  // the snooping block
  EXPECT_EQ(a.protocol.Line(a.protocol.Count() - 1).substr(0, 5), "1. P7");
}

TEST(ExclusionTest, AnExcludedPointIsACheckPointAndNoNewPoint) {
  PlantedCase c;
  RunState state;
  AdjustmentOptions options;
  // The protocol lists the exclusions in this order, "P7, P3", but lists the check points with P3
  // first.
  options.exclude = {"P7", "P3"};
  const AdjustmentResult r = AdjustmentRun(state, c.start, c.target, options);
  ASSERT_EQ(r.newPoints.size(), 1u);
  EXPECT_EQ(r.newPoints[0].id, "N1");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < state.protocol.Count(); ++i) lines.emplace_back(state.protocol.Line(i));
  const auto at = [&](std::string_view prefix) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].starts_with(prefix)) return static_cast<int>(i);
    return -1;
  };
  EXPECT_EQ(lines[at("Modell: ")], "Modell: similarity7 (7 Parameter: 3 Translationen, 3 Rotationen, Maßstab)");
  EXPECT_EQ(lines[at("Ausgeschlossene")], "Ausgeschlossene Punkte: P7, P3");
  // The exclusion line comes just before the Helmert heading.
  EXPECT_EQ(at("Ausgeschlossene") + 1, at("7 Parameter Helmerttransformation"));
  // 10 used points times 3 minus 7 parameters gives 23.
  EXPECT_NE(lines[at("[vv]")].find("Freiheitsgrad= 23 "), std::string::npos);  // 3·10 − 7
  // Listed once, among the check points, with its residual.
  const int check = at("Kontrollpunkte");
  ASSERT_GT(check, at("Transformierte Neupunkte"));
  EXPECT_TRUE(lines[check + 2].starts_with("P3 ")) << lines[check + 2];
  EXPECT_TRUE(lines[check + 3].starts_with("P7 ")) << lines[check + 3];
  // The check-point block closes the protocol: its heading, one more line, then P3 and P7.
  EXPECT_EQ(static_cast<int>(lines.size()), check + 4);
  // The centroid is that of the ten used points.
  Eigen::Vector3d centroid = Eigen::Vector3d::Zero();
  for (const ControlPointResult& p : r.controlPoints)
    if (p.used) centroid += Eigen::Vector3d(p.start[0], p.start[1], p.start[2]);
  // Twelve control points less the two excluded leave ten.
  centroid /= 10;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.transformation.startCentroid[k], centroid[k], 1e-9);
}

TEST(ExclusionTest, NamesThatAreNoControlPointsOrComeTwiceAreOptionErrors) {
  PlantedCase c;
  const struct {
    std::vector<std::string> exclude;
    const char* text;
  } cases[] = {
      {{"P99"}, "Kein Passpunkt: P99 (--exclude)"},
      {{"N1"}, "Kein Passpunkt: N1 (--exclude)"},  // a new point
      {{"P1", "P2", "P1"}, "Punkt doppelt ausgeschlossen: P1 (--exclude)"},
  };
  for (const auto& k : cases) {
    RunState state;
    AdjustmentOptions options;
    options.exclude = k.exclude;
    try {
      AdjustmentRun(state, c.start, c.target, options);
      ADD_FAILURE() << k.text;
    } catch (const OptionError& e) {
      EXPECT_STREQ(e.what(), k.text);
    }
  }
}

TEST(ExclusionTest, FewerThanThreeUsedPointsIsTheRunsError) {
  PlantedCase c;
  std::vector<std::string> nine;
  // The vector holds ten names, P1 to P10, leaving P11 and P12 as the only used points, which
  // matches "2 Passpunkte (10 ausgeschlossen)".
  for (int i = 1; i <= 10; ++i) nine.push_back("P" + std::to_string(i));
  for (const Model model : {Model::Similarity7, Model::Rigid6, Model::Horizontal5}) {
    RunState state;
    AdjustmentOptions options;
    options.model = model;
    options.exclude = nine;
    try {
      AdjustmentRun(state, c.start, c.target, options);
      ADD_FAILURE() << ModelName(model);
    } catch (const OptionError&) {
      ADD_FAILURE() << ModelName(model);
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(),
                   "Ungültige Gleitkommaoperation\n2 Passpunkte (10 ausgeschlossen), mindestens 3 "
                   "nötig")
          << ModelName(model);
    }
  }
}

TEST(PlainEquivalenceTest, WithoutOptionsTheProtocolIsThePlainRuns) {
  // Both example sets are run, the one named without a suffix and the one with "-komma".
  for (const char* suffix : {"", "-komma"}) {
    const std::string examples = ORTHAVION_SOURCE_DIR "/examples/";
    const std::string start = examples + "startsystem" + suffix + ".txt";
    const std::string target = examples + "zielsystem" + suffix + ".txt";
    TestDir dir;  // the runs save no protocol file: the copy keeps the examples' folder clean
    RunState plain, adjusted;
    const std::string startCopy = dir.write("startsystem.txt", ReadBytes(start));
    const std::string targetCopy = dir.write("zielsystem.txt", ReadBytes(target));
    TransformationRun(plain, startCopy, targetCopy);
    AdjustmentOptions options;
    options.sigma0 = 0.01;  // changes nothing in the protocol without statistics
    AdjustmentRun(adjusted, startCopy, targetCopy, options);
    // With sigma0 alone set, the protocol matches the plain run's line by line, highlighting
    // included, and the transformations match field by field.
    ASSERT_EQ(plain.protocol.Count(), adjusted.protocol.Count());
    for (std::size_t i = 0; i < plain.protocol.Count(); ++i) {
      EXPECT_EQ(plain.protocol.Line(i), adjusted.protocol.Line(i));
      EXPECT_EQ(plain.protocol.Highlighted(i), adjusted.protocol.Highlighted(i));
    }
    const Transformation& p = plain.TransformationInForce();
    const Transformation& a = adjusted.TransformationInForce();
    EXPECT_EQ(p.R, a.R);
    EXPECT_EQ(p.scale, a.scale);
    EXPECT_EQ(p.rowScale, a.rowScale);
    EXPECT_EQ(p.startCentroid, a.startCentroid);
    EXPECT_EQ(p.targetCentroid, a.targetCentroid);
  }
}

}  // namespace
