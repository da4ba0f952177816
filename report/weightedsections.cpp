/*
 * Writes the HTML sections of a weighted adjustment: a summary table, the start-system residual
 * table and a table of a-priori deviations and robust weights. Each function dereferences
 * `r.weighted` without checking it, so callers must pass a weighted result. `StartResiduals`
 * reuses `ResidualTable` with the w test. Optional columns and rows depend on `startObserved`,
 * `robust` and `varianceComponents`.
 */
#include "report/weightedsections.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/texts.h"
#include "report/reporttexts.h"
#include "report/residualtable.h"

namespace orthavion {

namespace {

// Without a robust estimate the text says so; any kind other than Huber is shown as Danish.
std::string_view RobustText(const std::optional<RobustKind>& robust) {
  if (!robust) return texts::kReportNoRobust;
  return *robust == RobustKind::Huber ? texts::kReportHuber : texts::kReportDanish;
}

// This is a linear search, and `DeviationsAndWeights` calls it once per used point, so the cost
// grows with points times suspected ids.
bool Suspected(const WeightedSummary& w, const std::string& id) {
  return std::find(w.suspected.begin(), w.suspected.end(), id) != w.suspected.end();
}

std::string IdList(const std::vector<std::string>& ids) {
  std::string text;
  // A separator goes only between ids: {"A", "B", "C"} gives "A, B, C", and an empty list gives an
  // empty text.
  for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + id;
  return text;
}

}  // namespace

void WeightedSummarySection(HtmlPage& page, const AdjustmentResult& r) {
  const WeightedSummary& w = *r.weighted;
  page.Heading(texts::kReportWeighted);
  page.Raw("<table class=\"head\">\n");
  page.HeadRow(texts::kReportMethod,
               w.startObserved ? texts::kReportGaussHelmert : texts::kReportGaussMarkov);
  page.HeadRow(texts::kReportIterations, FormatWith('.', "%d", {w.iterations}));
  page.HeadRow(texts::kReportTolerance, FormatWith('.', "%.1e", {w.tolerance}));
  page.HeadRow(texts::kReportS0, FormatWith('.', "%.3f", {w.s0}));
  page.HeadRow(texts::kTitleVtpv, FormatWith('.', "%.3f", {w.vtpv}));
  page.HeadRow(texts::kReportRobust, RobustText(w.robust));
  // The robust iteration count appears only when a robust estimator was used.
  if (w.robust)
    page.HeadRow(texts::kReportRobustIterations, FormatWith('.', "%d", {w.robustIterations}));
  page.Raw("</table>\n");
  // Without estimated variance components the section ends after the head table.
  if (!w.varianceComponents) return;
  page.Paragraph(texts::kReportVarianceComponents);
  page.Raw("<table>\n");
  page.Titles({texts::kReportGroup, texts::kReportFactor, texts::kReportGroupRedundancy});
  // Index 0 is the start system and 1 the target system, the same order that the JSON writer uses
  // for "start" and "target".
  const std::string_view groups[2] = {texts::kReportStartFile, texts::kReportTargetFile};
  for (std::size_t g = 0; g < 2; ++g) {
    page.Raw("<tr>");
    page.Cell(groups[g]);
    page.Number((*w.varianceComponents)[g].factor, "%.4f");
    page.Number((*w.varianceComponents)[g].redundancy, "%.3f");
    page.Raw("</tr>\n");
  }
  page.Raw("</table>\n");
}

void StartResiduals(HtmlPage& page, const AdjustmentResult& r) {
  if (!r.weighted->startObserved) return;
  std::vector<ResidualFigures> rows;
  for (const ControlPointResult& p : r.controlPoints) {
    if (!p.used) continue;
    // A point is flagged when any present start test value exceeds the critical value in absolute
    // terms; a coordinate without a test value never flags. For example, with a critical value of
    // 3.29, the values (−3.5, none, 1.0) flag the point.
    const bool flagged = std::any_of(p.startTestValue.begin(), p.startTestValue.end(),
                                     [&r](const std::optional<double>& v) {
                                       return v && std::fabs(*v) > r.criticalValue;
                                     });
    // Each row holds references into `p`, which lives in `r.controlPoints`, so the references stay
    // valid until `ResidualTable` returns.
    rows.push_back({p.id, p.startResidual, p.startRedundancy, p.startTestValue, p.startMdb, flagged});
  }
  // The start system is always tested with w, whatever `r.testKind` says.
  ResidualTable(page, texts::kReportControlPointsStart, TestKind::W, rows);
}

void DeviationsAndWeights(HtmlPage& page, const AdjustmentResult& r) {
  const WeightedSummary& w = *r.weighted;
  page.Heading(texts::kReportDeviations);
  page.Raw("<table>\n");
  // The titles are added under the same conditions as the cells in the row loop below, so both
  // must change together or the columns shift.
  std::vector<std::string_view> titles = {texts::kReportPointNumber};
  auto add = [&titles](std::initializer_list<std::string_view> more) {
    for (const std::string_view t : more) titles.push_back(t);
  };
  if (w.startObserved) add({texts::kTitleSigmaStartX, texts::kTitleSigmaStartY, texts::kTitleSigmaStartZ});
  add({texts::kTitleSigmaTargetX, texts::kTitleSigmaTargetY, texts::kTitleSigmaTargetZ});
  if (w.robust) add({texts::kTitleRobustWeight, texts::kTitleSuspected});
  page.Titles(titles);
  for (const ControlPointResult& p : r.controlPoints) {
    if (!p.used) continue;
    const bool suspected = Suspected(w, p.id);
    // Only `w.suspected` decides the highlighting; without a robust estimate that list is taken to
    // be empty and no flag column exists.
    page.Raw(suspected ? "<tr class=\"flag\">" : "<tr>");
    page.Cell(p.id);
    if (w.startObserved)
      for (int i = 0; i < 3; ++i) page.Number(p.sigmaStart[i], "%.4f");
    for (int i = 0; i < 3; ++i) page.Number(p.sigmaTarget[i], "%.4f");
    if (w.robust) {
      page.Number(p.robustWeight, "%.3f");
      page.Cell(suspected ? texts::kTitleFlag : "");
    }
    page.Raw("</tr>\n");
  }
  page.Raw("</table>\n");
  // The list of suspected points follows the table only for a robust estimate, and names "none" in
  // words when the list is empty.
  if (w.robust)
    page.Paragraph(texts::Joined({texts::kReportSuspected, ": ",
                                  w.suspected.empty() ? texts::kReportNoSuspected
                                                      : IdList(w.suspected)}));
}

}  // namespace orthavion
