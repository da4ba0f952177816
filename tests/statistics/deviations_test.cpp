// The a-priori deviations resolved per point: a point's own values, else
// the global value of its system; a control point without one, and a value
// that is no deviation, named with the point and the system. The run reads
// the table the options ask for, and its errors leave the transformation
// in force.
#include "statistics/deviations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "estimation/run.h"
#include "statistics/adjustmentrun.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace orthavion {
namespace {

using testsupport::ErrorText;

// Infinity and NaN feed the fault cases that expect "keine endliche Zahl" for a start or a target
// deviation.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A table of four control points C1 to C4 (C4 excluded: a check point), a
/// new point N1 and a point T1 of the target file only.
PointTable Points() {
  PointTable P;
  P.ResetToCentroid();
  for (const char* id : {"C1", "C2", "C3", "C4", "N1", "T1"}) {
    // Each id gets its entry through SuchPunkt's index; the later Find calls rely on all six
    // points being in the table.
    TPunktTyp& p = P[P.SuchPunkt(id)];
    // T1 is the only point outside the start system, and C1 to C4 are the only points that begin
    // as control points.
    p.IstStartsystem = id[0] != 'T';
    p.Passpunkt = id[0] == 'C';
  }
  // C4 becomes a check point only after the loop, yet the tests still expect it to get, and to
  // need, a deviation like C1 to C3.
  const std::int32_t c4 = P.Find("C4");
  P[c4].Passpunkt = false;
  P[c4].Kontrollpunkt = true;
  return P;
}

// With global values only, every C point, the check point C4 included, gets the value on all three
// axes, N1 gets the start value but a zero target vector, and T1 a zero target vector.
TEST(ResolveDeviationsTest, GlobalValuesGoToEveryControlPointAndTheNewPointsStart) {
  DeviationOptions options;
  options.start = 0.02;
  options.target = 0.005;
  const PointTable P = Points();
  // The empty braces are an empty per-point table, so only the global values apply.
  const Deviations d = ResolveDeviations(P, options, {});
  EXPECT_TRUE(d.startObserved);
  // There is one vector per point, indexed like the point table, which is why each Find result is
  // cast to size_t to address it.
  ASSERT_EQ(d.start.size(), static_cast<std::size_t>(P.size()));
  ASSERT_EQ(d.target.size(), static_cast<std::size_t>(P.size()));
  for (const char* id : {"C1", "C2", "C3", "C4"}) {
    SCOPED_TRACE(id);
    const auto i = static_cast<std::size_t>(P.Find(id));
    EXPECT_EQ(d.start[i], (Vec3{0.02, 0.02, 0.02}));
    EXPECT_EQ(d.target[i], (Vec3{0.005, 0.005, 0.005}));
  }
  EXPECT_EQ(d.start[static_cast<std::size_t>(P.Find("N1"))], (Vec3{0.02, 0.02, 0.02}));
  EXPECT_EQ(d.target[static_cast<std::size_t>(P.Find("N1"))], Vec3{});
  EXPECT_EQ(d.target[static_cast<std::size_t>(P.Find("T1"))], Vec3{});
}

// C1's row gives no start value and options.start is unset, so no point has one: startObserved is
// false and every start vector is zero.
TEST(ResolveDeviationsTest, WithoutAStartDeviationTheStartSystemIsErrorFree) {
  DeviationOptions options;
  options.target = 0.01;
  const PointTable P = Points();
  const Deviations d = ResolveDeviations(P, options, {{"C1", {std::nullopt, Vec3{1, 2, 3}}}});
  EXPECT_FALSE(d.startObserved);
  for (const Vec3& s : d.start) EXPECT_EQ(s, Vec3{});
  // C1's own target vector replaces the global 0.01, while C2, without a row, keeps 0.01 on each
  // axis.
  EXPECT_EQ(d.target[static_cast<std::size_t>(P.Find("C1"))], (Vec3{1, 2, 3}));
  EXPECT_EQ(d.target[static_cast<std::size_t>(P.Find("C2"))], (Vec3{0.01, 0.01, 0.01}));
}

// X9 matches no point and is passed over without an error; C2's all-zero own start vector is
// accepted, since the fault cases refuse 0 only in the target system.
TEST(ResolveDeviationsTest, APointMissingFromTheTableKeepsTheGlobalValue) {
  DeviationOptions options;
  options.start = 0.03;
  options.target = 0.004;
  const PointDeviationTable perPoint = {
      {"C2", {Vec3{0, 0, 0}, Vec3{0.1, 0.2, 0.3}}},
      {"N1", {Vec3{0.5, 0.5, 0.5}, std::nullopt}},
      {"X9", {Vec3{9, 9, 9}, Vec3{9, 9, 9}}},  // no point of the table
  };
  const PointTable P = Points();
  const Deviations d = ResolveDeviations(P, options, perPoint);
  const auto at = [&P](const char* id) { return static_cast<std::size_t>(P.Find(id)); };
  EXPECT_EQ(d.start[at("C1")], (Vec3{0.03, 0.03, 0.03}));
  EXPECT_EQ(d.target[at("C1")], (Vec3{0.004, 0.004, 0.004}));
  EXPECT_EQ(d.start[at("C2")], (Vec3{0, 0, 0}));
  EXPECT_EQ(d.target[at("C2")], (Vec3{0.1, 0.2, 0.3}));
  // N1's own start value 0.5 replaces the global 0.03; its row has no target value, and it needs
  // none as a new point.
  EXPECT_EQ(d.start[at("N1")], (Vec3{0.5, 0.5, 0.5}));
}

// No global start value is set, but own start values for C1 to C4 are enough to observe the start
// system.
TEST(ResolveDeviationsTest, AStartDeviationOfSomePointObservesTheStartSystem) {
  DeviationOptions options;
  options.target = 0.01;
  PointDeviationTable perPoint;
  for (const char* id : {"C1", "C2", "C3", "C4"}) perPoint[id] = {Vec3{0.1, 0.1, 0.1}, std::nullopt};
  const PointTable P = Points();
  const Deviations d = ResolveDeviations(P, options, perPoint);
  EXPECT_TRUE(d.startObserved);
  EXPECT_EQ(d.start[static_cast<std::size_t>(P.Find("C4"))], (Vec3{0.1, 0.1, 0.1}));
  // A new point without a start deviation has an error-free position.
  EXPECT_EQ(d.start[static_cast<std::size_t>(P.Find("N1"))], Vec3{});
}

/// Options and a table that leave a control point without a deviation or
/// give one that is none: the error.
struct FaultCase {
  const char* name;
  // Global values for each system; nullopt means the option is not given.
  std::optional<double> start, target;
  PointDeviationTable perPoint;
  std::string error;
};

// Points are checked in table order and the first fault is named: with C1 and C2 given own target
// values and no global one, the error names C3. A zero start value on C2 alone observes the start
// system, so C1, with no start value, is named. One zero component of a target vector, as on C2,
// is enough to refuse it.
const FaultCase kFaults[] = {
    {"no target deviation at all", std::nullopt, std::nullopt, {},
     "Keine Standardabweichung a priori für Punkt C1 (Zielsystem)"},
    {"a missing global target value names the point",
     0.01, std::nullopt,
     {{"C1", {std::nullopt, Vec3{1, 1, 1}}}, {"C2", {std::nullopt, Vec3{1, 1, 1}}}},
     "Keine Standardabweichung a priori für Punkt C3 (Zielsystem)"},
    {"an excluded control point needs one too", std::nullopt, std::nullopt,
     {{"C1", {std::nullopt, Vec3{1, 1, 1}}},
      {"C2", {std::nullopt, Vec3{1, 1, 1}}},
      {"C3", {std::nullopt, Vec3{1, 1, 1}}}},
     "Keine Standardabweichung a priori für Punkt C4 (Zielsystem)"},
    {"a missing start value once the start system is observed", std::nullopt, 0.01,
     {{"C2", {Vec3{0, 0, 0}, std::nullopt}}},
     "Keine Standardabweichung a priori für Punkt C1 (Startsystem)"},
    {"a negative global start value", -0.01, 0.01, {},
     "Standardabweichung a priori für Punkt C1 (Startsystem) ist negativ"},
    {"a negative own target value", std::nullopt, 0.01, {{"C3", {std::nullopt, Vec3{1, -1, 1}}}},
     "Standardabweichung a priori für Punkt C3 (Zielsystem) ist negativ"},
    {"a global target value of 0", std::nullopt, 0.0, {},
     "Standardabweichung a priori für Punkt C1 (Zielsystem) ist 0 (im Zielsystem muss sie positiv "
     "sein)"},
    {"an own target value of 0", 0.0, 0.01, {{"C2", {Vec3{0, 0, 0}, Vec3{0, 1, 1}}}},
     "Standardabweichung a priori für Punkt C2 (Zielsystem) ist 0 (im Zielsystem muss sie positiv "
     "sein)"},
    {"an infinite start value", 0.01, 0.01, {{"C4", {Vec3{kInf, 0, 0}, std::nullopt}}},
     "Standardabweichung a priori für Punkt C4 (Startsystem) ist keine endliche Zahl"},
    {"a start value that is no number", 0.01, 0.01, {{"C4", {Vec3{0, kNaN, 0}, std::nullopt}}},
     "Standardabweichung a priori für Punkt C4 (Startsystem) ist keine endliche Zahl"},
    {"an infinite target value", std::nullopt, 0.01, {{"C2", {std::nullopt, Vec3{1, 1, kInf}}}},
     "Standardabweichung a priori für Punkt C2 (Zielsystem) ist keine endliche Zahl"},
    {"a new point's negative start value", 0.01, 0.01, {{"N1", {Vec3{0, 0, -1}, std::nullopt}}},
     "Standardabweichung a priori für Punkt N1 (Startsystem) ist negativ"},
};

// Every case runs against the same table, and the whole error text must match.
TEST(ResolveDeviationsTest, APointWithoutADeviationOrWithOneThatIsNoneIsNamed) {
  const PointTable P = Points();
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    DeviationOptions options;
    options.start = c.start;
    options.target = c.target;
    EXPECT_EQ(ErrorText([&] { ResolveDeviations(P, options, c.perPoint); }), c.error);
  }
}

// With neither columns nor a file, the per-point table is empty even though the point files carry
// extra columns. With columns set, the target values come from the target file (0.2). With a file,
// the last three of its six columns are the target values (2).
TEST(ReadPointDeviationsTest, ReadsTheSourceTheOptionsName) {
  testsupport::TestDir dir;
  const std::string start = dir.write("s.txt", "A 0 1 2 3 0.1 0.1 0.1\n");
  const std::string target = dir.write("z.txt", "A 0 1 2 3 0.2 0.2 0.2\n");
  const std::string file = dir.write("sigmas.txt", "A 1 1 1 2 2 2\n");
  DeviationOptions options;
  options.start = 0.01;
  EXPECT_TRUE(ReadPointDeviations(options, start, target).empty());
  options.columns = true;
  EXPECT_EQ(ReadPointDeviations(options, start, target).at("A").target, (Vec3{0.2, 0.2, 0.2}));
  options.columns = false;
  options.file = file;
  EXPECT_EQ(ReadPointDeviations(options, start, target).at("A").target, (Vec3{2, 2, 2}));
}

/// Four control points of a plain run, and a file of their deviations.
struct RunFiles {
  // The members are initialised in declaration order, so dir must stay above start and target,
  // which write into it.
  testsupport::TestDir dir;
  std::string start = dir.write("s.txt", "1 0 0 0 0\n2 0 100 0 0\n3 0 0 100 0\n4 0 0 0 100\n");
  // The target file carries the start points moved by (10, 20, 30) with a few millimetres of
  // deviation, so the plain run before each case succeeds.
  std::string target = dir.write(
      "z.txt", "1 0 10.003 20 30\n2 0 110 19.998 30\n3 0 10 120 30.004\n4 0 9.995 20 130\n");
};

TEST(DeviationRunTest, AnErrorOfTheDeviationsLeavesTheTransformationInForce) {
  RunFiles files;
  const struct {
    const char* name;
    std::string sigmas;
    std::string error;
  } cases[] = {
      {"a line that is no record", "1 0 0 0 0.1 0.1\n", "Zeile 1 in „<sigmas>“: sZ' fehlt "
                                                        "(erwartet: PNR sX sY sZ sX' sY' sZ')"},
      {"a control point without a deviation",
       "1 0 0 0 0.1 0.1 0.1\n2 0 0 0 0.1 0.1 0.1\n4 0 0 0 0.1 0.1 0.1\n",
       "Keine Standardabweichung a priori für Punkt 3 (Startsystem)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunState state;
    // The plain run puts a transformation in force, and it is copied so that it can be compared
    // after the failing adjustment.
    TransformationRun(state, files.start, files.target);
    const Transformation before = state.TransformationInForce();
    AdjustmentOptions options;
    const std::string sigmas = files.dir.write("sigmas.txt", c.sigmas);
    options.deviations.file = sigmas;
    std::string error = c.error;
    // "<sigmas>" is 8 characters long and is replaced by the full path of the file just written.
    if (const std::size_t at = error.find("<sigmas>"); at != std::string::npos)
      error.replace(at, 8, sigmas);
    EXPECT_EQ(ErrorText([&] { AdjustmentRun(state, files.start, files.target, options); }), error);
    // The failed adjustment must leave a transformation in place with R and the target centroid
    // unchanged.
    ASSERT_TRUE(state.transformation.has_value());
    EXPECT_EQ(state.transformation->R, before.R);
    EXPECT_EQ(state.transformation->targetCentroid, before.targetCentroid);
  }
}

}  // namespace
}  // namespace orthavion
