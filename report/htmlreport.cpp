/*
 * Builds a complete HTML report page for an adjustment result. HtmlReport calls the section
 * writers in a fixed order, and each one appends to the same HtmlPage; Take then hands over the
 * finished text. Numbers go through FormatWith with '.', so the decimal point does not depend on
 * the locale. Weighted results add sections and an extra a-priori column. HtmlReportFile wraps the
 * page in an OutputFile that builds it only when its sink callback runs, and RunTimeText formats
 * the time shown in the header.
 */
#include "report/htmlreport.h"

#include <cmath>
#include <initializer_list>

#include "base/error.h"
#include "base/texts.h"
#include "report/htmlpage.h"
#include "report/reporttexts.h"
#include "report/residualtable.h"
#include "report/weightedsections.h"
#include "statistics/statisticstexts.h"
#include "export/projexport.h"
#include "report/resultplot.h"
#include "report/xmltext.h"
#include "transformation/model.h"
#include "text/fileerror.h"
#include "text/numformat.h"

namespace orthavion {

namespace {

// The page's look: readable on screen and on paper, no external resource.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;font-size:14px;color:#111;margin:24px;max-width:1100px}"
    "h1{font-size:22px;margin:0 0 12px}h2{font-size:17px;margin:22px 0 8px;"
    "border-bottom:1px solid #999}"
    "table{border-collapse:collapse;margin:4px 0}"
    "th,td{border:1px solid #bbb;padding:2px 8px}"
    "th{background:#eee;text-align:left;white-space:nowrap}"
    "td.n{text-align:right;font-family:monospace;white-space:nowrap}"
    "table.head th{background:none;border:none;padding-left:0}"
    "table.head td{border:none}"
    "tr.flag td{color:#c00;font-weight:bold}"
    "svg{display:block;width:100%;max-width:960px;height:auto;border:1px solid #bbb}"
    "pre{background:#f4f4f4;padding:6px;white-space:pre-wrap;word-break:break-all}";

// Writes the borderless head table of caption/value rows; every value goes through the escaping
// Cell.
void Header(HtmlPage& page, const AdjustmentResult& r, std::string_view runTime) {
  page.Raw("<table class=\"head\">\n");
  page.HeadRow(texts::kReportStartFile, r.startFile);
  page.HeadRow(texts::kReportTargetFile, r.targetFile);
  page.HeadRow(texts::kReportModel, ModelName(r.transformation.model));
  page.HeadRow(texts::kReportRunTime, runTime);
  // A weighted result always shows the weighted-test text whatever testKind holds; otherwise
  // TestKind::W picks the W test and any other kind the tau test.
  page.HeadRow(texts::kReportTest, r.weighted                   ? texts::kReportWTestWeighted
                                   : r.testKind == TestKind::W ? texts::kReportWTest
                                                               : texts::kReportTauTest);
  page.HeadRow(texts::kReportAlpha, FormatWith('.', "%.3f", {r.alpha}));
  page.HeadRow(texts::kReportCriticalValue, FormatWith('.', "%.3f", {r.criticalValue}));
  // A weighted result shows its weighting text in place of σ0, and a missing σ0 shows the no-σ0
  // text.
  if (r.weighted)
    page.HeadRow(texts::kReportWeighting, texts::kReportWeightingValue);
  else
    page.HeadRow(texts::kReportSigma0, r.sigma0 ? FormatWith('.', "%.4f", {*r.sigma0})
                                                : std::string(texts::kReportNoSigma0));
  page.HeadRow(texts::kReportDegreesOfFreedom, FormatWith('.', "%d", {r.degreesOfFreedom}));
  page.HeadRow(texts::kTitleVv, FormatWith('.', "%.6f", {r.vv}));
  page.HeadRow(texts::kTitleM0, FormatWith('.', "%.4f", {r.m0}));
  // The global test row appears only when a test was made, e.g. "1.234 / 1.960: " followed by the
  // accepted or rejected text.
  if (r.globalTest)
    page.HeadRow(r.weighted ? texts::kReportGlobalTestWeighted : texts::kReportGlobalTest,
                 FormatWith('.', "%.3f / %.3f: %s", {r.globalTest->statistic, r.globalTest->quantile,
                                            r.globalTest->accepted ? texts::kAccepted
                                                                   : texts::kRejected}));
  page.Raw("</table>\n");
}

// A row of the parameters' table: the value and its σ, a priori too in a
// weighted result (`apriori`).
void ParameterRow(HtmlPage& page, std::string_view name, double value, const char* format,
                  double sigma, const std::optional<double>& apriori) {
  page.Raw("<tr>");
  page.Cell(name);
  page.Number(value, format);
  // The a-priori cell is written only when `apriori` holds a value, so a row has three or four
  // cells, matching the titles Parameters chose.
  if (apriori) page.Number(*apriori, format);
  page.Number(sigma, format);
  page.Raw("</tr>\n");
}

// Writes the parameter table: three translations, three rotation angles in gon, the scale and the
// scale deviation in ppm. The `apriori` helper returns nullopt for an unweighted result, which
// drops the a-priori column from every row.
void Parameters(HtmlPage& page, const AdjustmentResult& r) {
  const std::optional<WeightedSummary>& w = r.weighted;
  auto apriori = [&w](auto get) -> std::optional<double> {
    if (!w) return std::nullopt;
    return get(*w);
  };
  page.Heading(texts::kReportParameters);
  page.Raw("<table>\n");
  if (w)
    page.Titles({texts::kReportParameters, texts::kReportValue, texts::kReportSigmaApriori,
                 texts::kReportSigmaAposteriori});
  else
    page.Titles({texts::kReportParameters, texts::kReportValue, texts::kReportSigma});
  const std::string_view translation[3] = {texts::kTitleTx, texts::kTitleTy, texts::kTitleTz};
  const Vec3 t = r.transformation.Translation();
  for (std::size_t i = 0; i < 3; ++i)
    ParameterRow(page, translation[i], t[i], "%.4f", r.sigmaTranslation[i],
                 apriori([i](const WeightedSummary& s) { return s.sigmaAprioriTranslation[i]; }));
  const std::string_view angle[3] = {texts::kTitleAngleX, texts::kTitleAngleY,
                                     texts::kTitleAngleZ};
  for (std::size_t i = 0; i < 3; ++i)
    ParameterRow(page, angle[i], r.rotationGon[i], "%.6f", r.sigmaRotationGon[i],
                 apriori([i](const WeightedSummary& s) { return s.sigmaAprioriRotationGon[i]; }));
  // The scale itself has no σ, so it gets an empty σ cell, plus a second empty cell when weighted
  // to keep the row as wide as the titles.
  page.Raw("<tr>");
  page.Cell(texts::kReportScale);
  page.Number(r.transformation.scale, "%.10f");
  page.NumberText("");
  if (w) page.NumberText("");
  page.Raw("</tr>\n");
  // The deviation from 1 in parts per million, e.g. scale 1.0000025 gives 2.5000.
  ParameterRow(page, texts::kTitleScalePpm, (r.transformation.scale - 1) * 1000000, "%.4f",
               r.sigmaScalePpm,
               apriori([](const WeightedSummary& s) { return s.sigmaAprioriScalePpm; }));
  page.Raw("</table>\n");
}

// Passes only the control points used in the adjustment to ResidualTable, under the target-side
// caption when weighted.
void ControlPoints(HtmlPage& page, const AdjustmentResult& r) {
  std::vector<ResidualFigures> rows;
  for (const ControlPointResult& p : r.controlPoints)
    if (p.used) rows.push_back({p.id, p.residual, p.redundancy, p.testValue, p.mdb, p.flagged});
  ResidualTable(page, r.weighted ? texts::kReportControlPointsTarget : texts::kReportControlPoints,
                r.testKind, rows);
}

// Control points not used in the adjustment are listed as check points. The heading and table are
// opened on the first such point and closed only if opened, so nothing is written when every point
// was used.
void CheckPoints(HtmlPage& page, const AdjustmentResult& r) {
  bool any = false;
  for (const ControlPointResult& p : r.controlPoints) {
    if (p.used) continue;
    if (!any) {
      page.Heading(texts::kCheckPointsCaption);
      page.Raw("<table>\n");
      page.Titles({texts::kReportPointNumber, texts::kTitleX, texts::kTitleY, texts::kTitleZ,
                   texts::kTitleVx, texts::kTitleVy, texts::kTitleVz, texts::kTitleVs});
      any = true;
    }
    page.Raw("<tr>");
    page.Cell(p.id);
    for (int i = 0; i < 3; ++i) page.Number(p.transformed[i], "%.3f");
    for (int i = 0; i < 3; ++i) page.Number(p.residual[i], "%.4f");
    // The last column is the length of the residual vector.
    page.Number(ResidualLength(p.residual), "%.4f");
    page.Raw("</tr>\n");
  }
  if (any) page.Raw("</table>\n");
}

// Lists the points excluded by data snooping, numbered from 1 in stored order, e.g. the second
// entry shows step 2; with none it writes a single paragraph.
void Snooping(HtmlPage& page, const AdjustmentResult& r) {
  page.Heading(texts::kSnoopingCaption);
  if (r.snooping.empty()) {
    page.Paragraph(texts::kSnoopingNothingExcluded);
    return;
  }
  page.Raw("<table>\n");
  page.Titles({texts::kReportStep, texts::kReportPointNumber, texts::kReportTestValue});
  std::int32_t step = 0;
  for (const SnoopingStep& s : r.snooping) {
    page.Raw("<tr>");
    page.NumberText(FormatWith('.', "%d", {++step}));
    page.Cell(s.id);
    page.Number(s.testValue, "%.2f");
    page.Raw("</tr>\n");
  }
  page.Raw("</table>\n");
}

// Lists new points with transformed coordinates to 3 decimals and their σ to 4, or a paragraph
// when there are none.
void NewPoints(HtmlPage& page, const AdjustmentResult& r) {
  page.Heading(texts::kNewPointAccuracyCaption);
  if (r.newPoints.empty()) {
    page.Paragraph(texts::kReportNoNewPoints);
    return;
  }
  page.Raw("<table>\n");
  page.Titles({texts::kReportPointNumber, texts::kTitleX, texts::kTitleY, texts::kTitleZ,
               texts::kTitleSx, texts::kTitleSy, texts::kTitleSz});
  for (const NewPointResult& p : r.newPoints) {
    page.Raw("<tr>");
    page.Cell(p.id);
    for (int i = 0; i < 3; ++i) page.Number(p.transformed[i], "%.3f");
    for (int i = 0; i < 3; ++i) page.Number(p.sigma[i], "%.4f");
    page.Raw("</tr>\n");
  }
  page.Raw("</table>\n");
}

void Plot(HtmlPage& page, const AdjustmentResult& r) {
  page.Heading(texts::kPlotTitle);
  // The declaration is cut up to and including its first newline; if the text had no newline, npos
  // + 1 wraps to 0 and nothing would be erased.
  std::string svg = ResultPlotSvg(r);
  // Inline SVG is part of the HTML document: no XML declaration.
  if (svg.starts_with("<?xml")) svg.erase(0, svg.find('\n') + 1);
  page.Raw(svg);
  page.Raw("\n");
}

// Writes the forward and inverse PROJ strings as escaped preformatted blocks.
void Proj(HtmlPage& page, const AdjustmentResult& r) {
  const ProjStrings proj = ProjStringsOf(r.transformation);
  page.Heading(texts::kReportProj);
  page.Paragraph(texts::kReportProjForward);
  page.Raw("<pre>");
  page.Text(proj.forward);
  page.Raw("</pre>\n");
  page.Paragraph(texts::kReportProjInverse);
  page.Raw("<pre>");
  page.Text(proj.inverse);
  page.Raw("</pre>\n");
}

}  // namespace

// Formats the time as local time with the report's strftime format. strftime returns 0 when the
// result does not fit in 64 bytes, which gives an empty string.
std::string RunTimeText(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[64];
  const std::string format(texts::kReportTimeFormat);
  const std::size_t n = std::strftime(text, sizeof text, format.c_str(), &local);
  return std::string(text, n);
}

// Writes the document head with the inline style, then the sections. The weighted-only sections
// come before the parameters and after the control points, and the plot appears only in inline
// mode.
std::string HtmlReport(const AdjustmentResult& result, std::string_view runTime,
                       ReportPlot plot) {
  HtmlPage page;
  // The page declares German and UTF-8; the title text is escaped, while the style is written raw.
  page.Raw("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
  page.Text(texts::kReportTitle);
  page.Raw("</title>\n<style>");
  page.Raw(kStyle);
  page.Raw("</style>\n</head>\n<body>\n<h1>");
  page.Text(texts::kReportTitle);
  page.Raw("</h1>\n");
  Header(page, result, runTime);
  if (result.weighted) WeightedSummarySection(page, result);
  Parameters(page, result);
  ControlPoints(page, result);
  if (result.weighted) {
    StartResiduals(page, result);
    DeviationsAndWeights(page, result);
  }
  CheckPoints(page, result);
  Snooping(page, result);
  NewPoints(page, result);
  if (plot == ReportPlot::Inline) Plot(page, result);
  Proj(page, result);
  page.Raw("</body>\n</html>\n");
  return page.Take();
}

// The page is built only when the OutputFile's callback runs. `result` is captured by reference
// and must outlive the returned OutputFile; `runTime` is moved into the callback.
OutputFile HtmlReportFile(const AdjustmentResult& result, std::string runTime,
                          const std::string& fileName) {
  return {fileName, [&result, runTime = std::move(runTime)](
                        const std::function<void(std::string_view)>& sink) {
            sink(HtmlReport(result, runTime));
          },
          texts::kRoleReportFile};
}

}  // namespace orthavion
