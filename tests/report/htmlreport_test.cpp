// The HTML report and the plot's points of a result: the report read back
// with Python's HTML parser (htmlsummary.py) on the example with and
// without exclusion and snooping: its sections, the flagged rows exactly
// the flagged points, the check points, the snooping steps, the new points,
// one plot element per point, nothing loaded from elsewhere, hostile point
// numbers escaped, a decimal point whatever the separator, and a report
// file that replaces an earlier one only when it is complete. The parser
// tests are skipped with a message when python3 is missing.
#include "report/htmlreport.h"
#include "report/pythonreader.h"
#include "report/reportseen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "base/decimalseparator.h"
#include "base/error.h"
#include "report/resultplot.h"
#include "statistics/adjustmentrun.h"
#include "support/testdir.h"

namespace {

using orthavion::AdjustmentOptions;
using orthavion::AdjustmentResult;
using testsupport::TestDir;

AdjustmentResult ExampleResult(const AdjustmentOptions& options) {
  TestDir dir;
  testsupport::CopyExamples(dir.path());
  orthavion::RunState state;
  return orthavion::AdjustmentRun(state, dir.file("startsystem.txt"), dir.file("zielsystem.txt"),
                                  options);
}

using testsupport::HavePython;
using testsupport::Ids;
using testsupport::Read;
using testsupport::ReportSeen;
using testsupport::Row;

using Ids_ = std::vector<std::string>;

struct ReportCase {
  const char* name;
  AdjustmentOptions options;
  Ids_ used, flagged, check, snooped;
};

TEST(HtmlReportTest, TheSectionsHoldTheResult) {
  if (!HavePython()) GTEST_SKIP() << "python3 missing: report not read back";
  AdjustmentOptions exclude;
  exclude.exclude = {"102"};
  AdjustmentOptions snooping;
  snooping.snooping = true;
  snooping.sigma0 = 0.01;
  const ReportCase cases[] = {
      {"plain", {}, {"101", "102", "103", "104", "105", "106", "107", "108"}, {"105"}, {}, {}},
      {"one excluded", exclude, {"101", "103", "104", "105", "106", "107", "108"}, {"105"}, {"102"}, {}},
      // Snooping leaves 105 out: it becomes a check point, nothing is flagged.
      {"snooping", snooping, {"101", "102", "103", "104", "106", "107", "108"}, {}, {"105"}, {"105"}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AdjustmentResult result = ExampleResult(c.options);
    const ReportSeen seen = Read(orthavion::HtmlReport(result, "10.12.2026 12:00:00"));
    ASSERT_EQ(seen.error, "");
    Ids_ headings = {"Orthavion – Transformationsbericht", "Parameter",
                     "Passpunkte: Restklaffen, Redundanzanteile r, Testgrößen und MDB"};
    if (!c.check.empty()) headings.push_back("Kontrollpunkte (nicht in der Schätzung)");
    for (const char* h : {"Datensnooping", "Genauigkeit der Neupunkte", "Lageplan der Restklaffen",
                          "PROJ-Zeichenketten"})
      headings.push_back(h);
    EXPECT_EQ(seen.headings, headings);
    EXPECT_TRUE(seen.external.empty()) << seen.external[0];

    const std::vector<Row> used = seen.Table("vX [m]");
    EXPECT_EQ(Ids(used), c.used);
    EXPECT_EQ(Ids(used, true), c.flagged);
    for (const Row& r : used) {
      ASSERT_EQ(r.cells.size(), 15u);
      EXPECT_EQ(r.cells[14], r.flagged ? "!" : "");
    }
    // The check points' table comes before the new points'.
    EXPECT_EQ(Ids(seen.Table("X [m]", 0)), c.check.empty() ? Ids_({"2001", "2002", "2003"}) : c.check);
    std::size_t plotted = result.controlPoints.size() + result.newPoints.size();
    EXPECT_EQ(seen.plotPoints, static_cast<int>(plotted));
    Ids_ snooped;
    for (const Row& r : seen.Table("Punktnummer", 0, "Schritt")) snooped.push_back(r.cells[1]);
    EXPECT_EQ(snooped, c.snooped);
  }
}

TEST(HtmlReportTest, NumbersMatchTheResultWithADecimalPointWhateverTheSeparator) {
  if (!HavePython()) GTEST_SKIP() << "python3 missing: report not read back";
  const AdjustmentResult result = ExampleResult({});
  orthavion::SetDecimalSeparator(',');
  const std::string html = orthavion::HtmlReport(result, "t");
  EXPECT_EQ(orthavion::DecimalSeparator(), ',');  // put back
  orthavion::SetDecimalSeparator('.');
  const ReportSeen seen = Read(html);
  ASSERT_EQ(seen.error, "");
  const std::vector<Row> used = seen.Table("vX [m]");
  ASSERT_EQ(used.size(), result.controlPoints.size());
  for (std::size_t i = 0; i < used.size(); ++i) {
    const orthavion::ControlPointResult& p = result.controlPoints[i];
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(std::stod(used[i].cells[1 + k]), p.residual[k], 0.5e-4) << p.id;
      EXPECT_NEAR(std::stod(used[i].cells[5 + k]), p.redundancy[k], 0.5e-3) << p.id;
      EXPECT_NEAR(std::stod(used[i].cells[8 + k]), *p.testValue[k], 0.5e-2) << p.id;
      EXPECT_NEAR(std::stod(used[i].cells[11 + k]), *p.mdb[k], 0.5e-4) << p.id;
    }
  }
  // The PROJ strings and the time as given.
  EXPECT_NE(html.find("<pre>+proj=helmert +convention=position_vector +exact "), std::string::npos);
  EXPECT_NE(html.find("<td>t</td>"), std::string::npos);
  EXPECT_EQ(html.find("<?xml"), std::string::npos);
}

TEST(HtmlReportTest, HostilePointNumbersAndFileNamesAreEscaped) {
  if (!HavePython()) GTEST_SKIP() << "python3 missing: report not read back";
  AdjustmentResult result = ExampleResult({});
  const std::string hostile[] = {"</td></tr></table><script>x</script>", "a&b\"c'd<e>",
                                 "Ü\tß\x01"};
  for (std::size_t i = 0; i < std::size(hostile); ++i) result.controlPoints[i].id = hostile[i];
  result.newPoints[0].id = "<!--";
  result.startFile = "<img src=x>.txt";
  const ReportSeen seen = Read(orthavion::HtmlReport(result, "<b>"));
  ASSERT_EQ(seen.error, "");
  EXPECT_TRUE(seen.external.empty()) << seen.external[0];
  const std::vector<Row> used = seen.Table("vX [m]");
  ASSERT_EQ(used.size(), 8u);
  EXPECT_EQ(used[0].cells[0], hostile[0]);
  EXPECT_EQ(used[1].cells[0], hostile[1]);
  EXPECT_EQ(used[2].cells[0], "Ü\tß\xEF\xBF\xBD");  // a control character XML cannot carry: U+FFFD
  EXPECT_EQ(seen.Table("X [m]").at(0).cells[0], "<!--");
  EXPECT_EQ(seen.rows.at(0).cells.at(1), "<img src=x>.txt");
  EXPECT_EQ(seen.plotPoints, 11);
}

TEST(HtmlReportTest, ThePlotShowsEveryPointAsTheResultHasIt) {
  AdjustmentOptions options;
  options.exclude = {"103"};
  const AdjustmentResult result = ExampleResult(options);
  const orthavion::PlotInput input = orthavion::PlotInputOf(result);
  ASSERT_EQ(input.points.size(), 11u);
  for (std::size_t i = 0; i < 8; ++i) {
    const orthavion::ControlPointResult& p = result.controlPoints[i];
    const orthavion::PlotPoint& q = input.points[i];
    EXPECT_EQ(q.id, p.id);
    EXPECT_EQ(q.kind, p.used ? orthavion::PlotPointKind::Used : orthavion::PlotPointKind::Check);
    EXPECT_EQ(q.flagged, p.id == "105");
    EXPECT_EQ(q.x, p.target[0]);
    EXPECT_EQ(q.y, p.target[1]);
    EXPECT_EQ((std::array{q.vx, q.vy, q.vz}), p.residual);
  }
  EXPECT_EQ(input.points[2].kind, orthavion::PlotPointKind::Check);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(input.points[8 + i].kind, orthavion::PlotPointKind::New);
    EXPECT_EQ(input.points[8 + i].x, result.newPoints[i].transformed[0]);
    EXPECT_FALSE(input.points[8 + i].flagged);
  }
}

TEST(HtmlReportTest, AReportFileReplacesAnEarlierOneOnlyWhenComplete) {
  const AdjustmentResult result = ExampleResult({});
  TestDir dir;
  const std::string file = dir.write("r.html", "earlier");
  // A later output that cannot be created: the report written before it
  // does not take its name, and no temporary file is left.
  EXPECT_THROW(orthavion::SaveOutputFiles({orthavion::HtmlReportFile(result, "t", file),
                                           orthavion::HtmlReportFile(result, "t", dir.file("fehlt/r.html"))}),
               orthavion::Error);
  EXPECT_EQ(testsupport::ReadBytes(file), "earlier");
  EXPECT_EQ(testsupport::Entries(dir.path()), std::vector<std::string>{"r.html"});
  orthavion::SaveOutputFiles({orthavion::HtmlReportFile(result, "t", file)});
  EXPECT_EQ(testsupport::ReadBytes(file), orthavion::HtmlReport(result, "t"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("fehlt")));
}

}  // namespace
