// An estimation that fails for a reason that a count of the control points
// tells names it on a second line, for every model: too few control points,
// all of them on one line (for the models that rotate in space), none or too
// few left after the exclusion. A failure that no count explains keeps its
// one line.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "statistics/adjustmentrun.h"
#include "support/casename.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace orthavion {
namespace {

using testsupport::ErrorText;
using testsupport::TestDir;

// Four control points, not in one plane, with small residuals.
#define SPREAD_START "A 0 0 0 0\nB 0 100 0 0\nC 0 0 100 0\nD 0 0 0 100\n"
#define SPREAD_TARGET "A 0 10 10 10\nB 0 110 10 10.001\nC 0 10 110 10\nD 0 10.002 10 110\n"
// Four control points on one line in the start system.
#define LINE_START "A 0 0 0 0\nB 0 10 0 0\nC 0 20 0 0\nD 0 35 0 0\n"
#define LINE_TARGET "A 0 100 100 10\nB 0 110 100.001 10\nC 0 120 100 10.002\nD 0 135 100.001 10\n"

constexpr const char* kNoError = nullptr;

struct CauseCase {
  const char* name;
  const char* start;
  const char* target;
  std::vector<std::string> exclude;
  /// The second line for similarity7, rigid6 and horizontal5: "" when the
  /// error has none, kNoError when the estimation succeeds.
  std::array<const char*, 3> cause;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

const CauseCase kCases[] = {
    {"NoControlPoint", "A 0 1 2 3\n", "B 0 1 2 3\n", {},
     {"0 Passpunkte, mindestens 3 nötig", "0 Passpunkte, mindestens 3 nötig",
      "0 Passpunkte, mindestens 3 nötig"}},
    {"OneControlPoint", "A 0 1 2 3\n", "A 0 11 12 13\n", {},
     {"1 Passpunkt, mindestens 3 nötig", "1 Passpunkt, mindestens 3 nötig",
      "1 Passpunkt, mindestens 3 nötig"}},
    {"TwoControlPoints", "A 0 0 0 0\nB 0 10 0 0\n", "A 0 5 5 5\nB 0 15 5.001 5\n", {},
     {"2 Passpunkte, mindestens 3 nötig", "2 Passpunkte, mindestens 3 nötig",
      "2 Passpunkte, mindestens 3 nötig"}},
    // A rotation about the vertical alone is fixed by points on a line.
    {"FourOnALine", LINE_START, LINE_TARGET, {},
     {"4 Passpunkte auf einer Geraden, mindestens 3 nicht auf einer Geraden nötig",
      "4 Passpunkte auf einer Geraden, mindestens 3 nicht auf einer Geraden nötig", kNoError}},
    {"TwoLeftAfterTheExclusion", SPREAD_START, SPREAD_TARGET, {"A", "B"},
     {"2 Passpunkte (2 ausgeschlossen), mindestens 3 nötig",
      "2 Passpunkte (2 ausgeschlossen), mindestens 3 nötig",
      "2 Passpunkte (2 ausgeschlossen), mindestens 3 nötig"}},
    {"NoneLeftAfterTheExclusion", SPREAD_START, SPREAD_TARGET, {"A", "B", "C", "D"},
     {"0 Passpunkte (4 ausgeschlossen), mindestens 3 nötig",
      "0 Passpunkte (4 ausgeschlossen), mindestens 3 nötig",
      "0 Passpunkte (4 ausgeschlossen), mindestens 3 nötig"}},
    // An exact fit fails at its first test value (0/0): no count tells why.
    {"AnExactFit", SPREAD_START,
     "A 0 10 10 10\nB 0 110 10 10\nC 0 10 110 10\nD 0 10 10 110\n", {}, {"", "", ""}},
    {"Enough", SPREAD_START, SPREAD_TARGET, {}, {kNoError, kNoError, kNoError}},
};

class CountableCauseTest : public ::testing::TestWithParam<CauseCase> {};

TEST_P(CountableCauseTest, IsTheErrorsSecondLineForEveryModel) {
  const CauseCase& c = GetParam();
  TestDir dir;
  const std::string start = dir.write("s.txt", c.start);
  const std::string target = dir.write("t.txt", c.target);
  const Model models[] = {Model::Similarity7, Model::Rigid6, Model::Horizontal5};
  for (std::size_t m = 0; m < 3; ++m) {
    SCOPED_TRACE(ModelName(models[m]));
    AdjustmentOptions options;
    options.model = models[m];
    options.exclude = c.exclude;
    RunState state;
    const std::string error =
        ErrorText([&] { AdjustmentRun(state, start, target, options); });
    if (c.cause[m] == kNoError) {
      EXPECT_EQ(error, "");
      continue;
    }
    const std::size_t lf = error.find('\n');
    EXPECT_NE(error.substr(0, lf), "");
    EXPECT_EQ(lf == std::string::npos ? "" : error.substr(lf + 1), c.cause[m]) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Causes, CountableCauseTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName());

}  // namespace
}  // namespace orthavion
