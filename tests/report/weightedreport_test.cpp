// The report of a weighted result, read back with Python's HTML parser for
// every kind of weighted adjustment: its sections, the summary of the
// weighted adjustment, the parameters' σ a priori and a posteriori, the
// start system's table where it is observed, the deviations and robust
// weights with the suspected points flagged, and the plot's start residuals
// turned into the target system; none of it in an unweighted report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "report/htmlreport.h"
#include "report/reportseen.h"
#include "report/resultplot.h"
#include "statistics/adjustmentrun.h"
#include "support/casename.h"
#include "support/testdir.h"
#include "support/exampleresult.h"
#include "support/weightedresult.h"

namespace {

using orthavion::AdjustmentResult;
using orthavion::ControlPointResult;
using testsupport::Ids;
using testsupport::Read;
using testsupport::ReportSeen;
using testsupport::Row;
using testsupport::WeightedKind;

/// The value of the header row `caption`, or "" when there is none.
std::string HeadValue(const ReportSeen& seen, const std::string& caption) {
  // Scans every row the reader saw, in document order, and returns the second cell of the first
  // row that has exactly two cells and the caption as its first cell. Rows of any table qualify,
  // so a caption has to be unique among all two-cell rows.
  for (const Row& r : seen.rows)
    if (r.cells.size() == 2 && r.cells[0] == caption) return r.cells[1];
  // An empty result stands both for a missing row and for a row whose value is empty; callers
  // cannot tell these apart.
  return {};
}

// Keeps the result's order of control points and skips unused ones (check points). Every table
// below is compared against this list, so the report's rows must follow the same order.
std::vector<std::string> UsedIds(const AdjustmentResult& r) {
  std::vector<std::string> ids;
  for (const ControlPointResult& p : r.controlPoints)
    if (p.used) ids.push_back(p.id);
  return ids;
}

// One weighted kind and what its report must show. startObserved brings the start system's
// residual table, the start deviation columns and the plot's start vectors. robust brings the
// weight and mark columns. components brings the table of variance components.
struct Case {
  const char* name;
  WeightedKind kind;
  bool startObserved, robust, components;
};

// Lets gtest print a failing parameter by its name rather than by its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Both Gauss-Helmert kinds observe the start system, and Huber and Danish are the robust ones.
// Only the plain Gauss-Helmert case expects a table of variance components.
const Case kCases[] = {
    {"GaussMarkov", WeightedKind::GaussMarkov, false, false, false},
    {"GaussHelmert", WeightedKind::GaussHelmert, true, false, true},
    {"GaussHelmertHuber", WeightedKind::GaussHelmertHuber, true, true, false},
    {"GaussMarkovDanish", WeightedKind::GaussMarkovDanish, false, true, false},
};

// Every parameter shares one unweighted example. Each test derives its own weighted result from
// it, so no test can change what another test sees.
class WeightedReportTest : public ::testing::TestWithParam<Case> {
protected:
  // Built once for the whole suite rather than once per test. The tests only read it.
  static void SetUpTestSuite() {
    plain_ = new AdjustmentResult(testsupport::ExampleWithCheckPoint());
  }
  static void TearDownTestSuite() { delete plain_; }
  // Static, like GetParam, so it can be called from any test body. Each call builds a fresh
  // weighted result of the current parameter's kind.
  static AdjustmentResult Weighted() { return testsupport::WeightedResult(*plain_, GetParam().kind); }

private:
  // Inline static, so it needs no definition outside the class. It stays null until SetUpTestSuite
  // runs.
  static inline AdjustmentResult* plain_ = nullptr;
};

TEST_P(WeightedReportTest, HasTheSectionsOfItsKind) {
  // Read hands the HTML to Python's parser, so without python3 there is nothing to compare.
  if (!testsupport::HavePython()) GTEST_SKIP() << "python3 missing: report not read back";
  const Case& c = GetParam();
  const AdjustmentResult r = Weighted();
  const ReportSeen seen = Read(orthavion::HtmlReport(r, "10.12.2026 12:00:00"));
  // A non-empty error means the HTML did not parse. Every later lookup would then be meaningless,
  // so the test stops here.
  ASSERT_EQ(seen.error, "");
  // The headings must appear in exactly this order. The start system's table only exists where the
  // start system is observed, and it goes between the target table and the rest.
  std::vector<std::string> headings = {
      "Orthavion – Transformationsbericht", "Gewichtete Ausgleichung", "Parameter",
      "Passpunkte im Zielsystem: Restklaffen, Redundanzanteile r, Testgrößen und MDB"};
  if (c.startObserved)
    headings.push_back("Passpunkte im Startsystem: Restklaffen, Redundanzanteile r, Testgrößen und MDB");
  // These sections are common to every weighted kind. They are appended after the optional start
  // heading so the expected order matches the report.
  for (const char* h : {"Standardabweichungen a priori und Robustgewichte",
                        "Kontrollpunkte (nicht in der Schätzung)", "Datensnooping",
                        "Genauigkeit der Neupunkte", "Lageplan der Restklaffen", "PROJ-Zeichenketten"})
    headings.push_back(h);
  // Comparing the whole vector checks the count and the order, and also rejects any extra heading.
  EXPECT_EQ(seen.headings, headings);

  // The model line depends only on whether the start system is observed, not on robustness.
  EXPECT_EQ(HeadValue(seen, "Verfahren"),
            c.startObserved ? "Gauß-Helmert-Modell (Fehler in Start- und Zielsystem)"
                            : "Gauß-Markov-Modell (Startsystem fehlerfrei)");
  // The same s0 and [pvv] texts are expected for all four kinds.
  EXPECT_EQ(HeadValue(seen, "s0 a posteriori (Gewichtseinheit)"), "1.087");
  EXPECT_EQ(HeadValue(seen, "[pvv]"), "17.375");
  // Iterations and degrees of freedom come from the result itself via std::to_string, so the
  // report must print them as bare integers.
  EXPECT_EQ(HeadValue(seen, "Iterationen"), std::to_string(r.weighted->iterations));
  EXPECT_EQ(HeadValue(seen, "Freiheitsgrade"), std::to_string(r.degreesOfFreedom));
  // Worked case: the statistic 17.375 stays below the quantile 27.587, so the verdict reads
  // "angenommen".
  EXPECT_EQ(HeadValue(seen, "Globaltest [pvv] gegen Chi²(f; 0.95)"), "17.375 / 27.587: angenommen");
  // "" passes whether the row is missing or printed empty (see HeadValue).
  EXPECT_EQ(HeadValue(seen, "sigma0 a priori [m]"), "");
  // Three outcomes: least squares when the kind is not robust, Huber for the Gauss-Helmert Huber
  // kind, and Danish for every other robust kind.
  EXPECT_EQ(HeadValue(seen, "Robuste Schätzung"),
            !c.robust                                      ? "keine (kleinste Quadrate)"
            : c.kind == WeightedKind::GaussHelmertHuber ? "Huber (k = 1.5)"
                                                           : "Dänische Methode (c = 2)");
  // Only the plain Gauss-Helmert case expects rows here. Row 0 holds the start system's factor and
  // redundancy and row 1 the target system's; in every other kind the table must be absent.
  const std::vector<Row> components = seen.Table("Faktor sigma²", 0, "Gruppe");
  if (c.components) {
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].cells, (std::vector<std::string>{"Startsystem", "0.8125", "5.500"}));
    EXPECT_EQ(components[1].cells, (std::vector<std::string>{"Zielsystem", "1.3125", "11.500"}));
  } else {
    EXPECT_TRUE(components.empty());
  }
}

TEST_P(WeightedReportTest, TheParametersShowTheirSigmaAPrioriAndAPosteriori) {
  if (!testsupport::HavePython()) GTEST_SKIP() << "python3 missing: report not read back";
  const AdjustmentResult r = Weighted();
  const ReportSeen seen = Read(orthavion::HtmlReport(r, "t"));
  ASSERT_EQ(seen.error, "");
  // The parameter table must have eight rows. Rows 0–2 are translations, 3–5 are rotations and 7
  // is the scale; row 6 is not looked at. Column 2 holds σ a priori and column 3 σ a posteriori.
  const std::vector<Row> rows = seen.Table("Wert", 0, "Parameter");
  ASSERT_EQ(rows.size(), 8u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Only the translation rows are checked for four cells before cells 2 and 3 are read.
    ASSERT_EQ(rows[i].cells.size(), 4u);
    // The tolerances are half a unit of the printed last decimal: the fourth decimal for
    // translations and scale, the sixth for rotations in gon. This lets the rounded text match the
    // exact double.
    EXPECT_NEAR(std::stod(rows[i].cells[2]), r.weighted->sigmaAprioriTranslation[i], 0.5e-4);
    EXPECT_NEAR(std::stod(rows[i].cells[3]), r.sigmaTranslation[i], 0.5e-4);
    EXPECT_NEAR(std::stod(rows[3 + i].cells[2]), r.weighted->sigmaAprioriRotationGon[i], 0.5e-6);
    EXPECT_NEAR(std::stod(rows[3 + i].cells[3]), r.sigmaRotationGon[i], 0.5e-6);
  }
  EXPECT_NEAR(std::stod(rows[7].cells[2]), r.weighted->sigmaAprioriScalePpm, 0.5e-4);
  EXPECT_NEAR(std::stod(rows[7].cells[3]), r.sigmaScalePpm, 0.5e-4);
}

TEST_P(WeightedReportTest, TheTablesHoldBothSystemsAndTheWeights) {
  if (!testsupport::HavePython()) GTEST_SKIP() << "python3 missing: report not read back";
  const Case& c = GetParam();
  const AdjustmentResult r = Weighted();
  const ReportSeen seen = Read(orthavion::HtmlReport(r, "t"));
  ASSERT_EQ(seen.error, "");
  const std::vector<std::string> used = UsedIds(r);
  // The first "vX [m]" table is the target system's. Its rows must be exactly the used points, so
  // check points are left out.
  EXPECT_EQ(Ids(seen.Table("vX [m]", 0)), used);

  // The start system's residuals, r, w and MDB, its rows flagged by its own w.
  const std::vector<Row> start = seen.Table("vX [m]", 1);
  // Cells 1–3 hold the residuals, 5–7 the redundancy shares and 8–10 the test values. Cell 4 and
  // any cells after 10 are not checked.
  if (c.startObserved) {
    ASSERT_EQ(Ids(start), used);
    std::size_t row = 0;
    for (const ControlPointResult& p : r.controlPoints) {
      if (!p.used) continue;
      // The row index advances only for used points, which keeps the table rows aligned with
      // controlPoints.
      const Row& s = start[row++];
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(std::stod(s.cells[1 + k]), p.startResidual[k], 0.5e-4) << p.id;
        EXPECT_NEAR(std::stod(s.cells[5 + k]), p.startRedundancy[k], 0.5e-3) << p.id;
        if (p.startTestValue[k]) {
          EXPECT_NEAR(std::stod(s.cells[8 + k]), *p.startTestValue[k], 0.5e-2) << p.id;
        } else {
          // A component without a test value is printed as "-".
          EXPECT_EQ(s.cells[8 + k], "-") << p.id;
        }
      }
      // Missing test values never count. For example, with a critical value of 3.0, test values
      // {1.2, none, -4.1} flag the row because |-4.1| > 3.0.
      const bool over = std::any_of(p.startTestValue.begin(), p.startTestValue.end(), [&](auto v) {
        return v && std::fabs(*v) > r.criticalValue;
      });
      EXPECT_EQ(s.flagged, over) << p.id;
    }
  } else {
    EXPECT_TRUE(start.empty());
  }

  // The deviations in force and the robust weights; suspected rows flagged.
  const std::vector<Row> deviations =
      seen.Table(c.startObserved ? "sX Start [m]" : "sX Ziel [m]");
  ASSERT_EQ(Ids(deviations), used);
  // The flagged rows must name exactly the summary's suspected points, in order.
  EXPECT_EQ(Ids(deviations, true), r.weighted->suspected);
  std::size_t row = 0;
  for (const ControlPointResult& p : r.controlPoints) {
    if (!p.used) continue;
    const Row& d = deviations[row++];
    // Gauss-Helmert rows hold the id, three start sigmas and three target sigmas, so the target
    // sigmas begin at cell 4. Gauss-Markov rows hold the id and then the target sigmas at cell 1.
    // Robust kinds add a weight and a mark, so a robust Gauss-Helmert row has 4 + 3 + 2 = 9 cells.
    const std::size_t target = c.startObserved ? 4 : 1;
    ASSERT_EQ(d.cells.size(), target + 3 + (c.robust ? 2 : 0)) << p.id;
    for (std::size_t k = 0; k < 3; ++k) {
      if (c.startObserved) {
        EXPECT_NEAR(std::stod(d.cells[1 + k]), p.sigmaStart[k], 0.5e-4);
      }
      EXPECT_NEAR(std::stod(d.cells[target + k]), p.sigmaTarget[k], 0.5e-4);
    }
    if (c.robust) {
      EXPECT_NEAR(std::stod(d.cells[target + 3]), *p.robustWeight, 0.5e-3) << p.id;
      // The mark cell holds "!" exactly on flagged rows and is empty otherwise.
      EXPECT_EQ(d.cells[target + 4], d.flagged ? "!" : "") << p.id;
    }
  }
}

// The plot draws each used point's start residual, turned into the target
// system's orientation, where the start system is observed.
TEST_P(WeightedReportTest, ThePlotShowsTheStartResidualsWhereObserved) {
  // No Python is needed here: the test inspects the plot input and the SVG text directly.
  const Case& c = GetParam();
  const AdjustmentResult r = Weighted();
  const orthavion::PlotInput input = orthavion::PlotInputOf(r);
  const orthavion::Transformation& t = r.transformation;
  std::size_t drawn = 0;
  for (std::size_t i = 0; i < r.controlPoints.size(); ++i) {
    const ControlPointResult& p = r.controlPoints[i];
    // Plot points run parallel to controlPoints, check points included. Only used points of
    // observed kinds carry a start residual.
    const orthavion::PlotPoint& q = input.points[i];
    ASSERT_EQ(q.startResidual.has_value(), c.startObserved && p.used) << p.id;
    if (!q.startResidual) continue;
    ++drawn;
    for (std::size_t k = 0; k < 2; ++k) {
      // Row k of R applied to the start residual, then scaled by rowScale[k]. For example, a row
      // (0, -1, 0), the residual (0.01, 0.02, 0) and a scale of 1 give -0.02. Only the first two
      // components are compared.
      const double turned = (t.R[k][0] * p.startResidual[0] + t.R[k][1] * p.startResidual[1] +
                             t.R[k][2] * p.startResidual[2]) *
                            t.rowScale[k];
      // DOUBLE_EQ allows just a few ULPs of difference, so the plot has to compute the turned
      // residual in this same way.
      EXPECT_DOUBLE_EQ((*q.startResidual)[k], turned) << p.id;
    }
  }
  const std::string svg = orthavion::ResultPlotSvg(r);
  std::size_t vectors = 0;
  // Counts the occurrences of the class attribute. Each search resumes one byte past the previous
  // hit.
  for (std::size_t at = svg.find("class=\"start-vector\""); at != std::string::npos;
       at = svg.find("class=\"start-vector\"", at + 1))
    ++vectors;
  // One per point, one in the legend.
  EXPECT_EQ(vectors, c.startObserved ? drawn + 1 : 0u);
  // The legend's label appears only where start residuals are drawn.
  EXPECT_EQ(svg.find("Restklaffe im Startsystem") != std::string::npos, c.startObserved);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WeightedReportTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName());

// A plain substring search on the raw HTML, so this test needs no Python. The list includes
// "Passpunkte im Zielsystem", so an unweighted report's residual heading must not carry that
// phrase.
TEST(UnweightedReportTest, ShowsNothingOfAWeightedAdjustment) {
  const AdjustmentResult r = testsupport::ExampleWithCheckPoint();
  const std::string html = orthavion::HtmlReport(r, "t");
  for (const char* text : {"Gewichtete Ausgleichung", "Sigma a priori", "Startsystem:",
                           "Robustgewicht", "start-vector", "Restklaffe im Startsystem",
                           "Passpunkte im Zielsystem"})
    EXPECT_EQ(html.find(text), std::string::npos) << text;
}

}  // namespace
