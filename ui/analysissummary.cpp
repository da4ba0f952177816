/*
 * Builds the analysis window's summary line by appending labelled figures in a fixed order, joined
 * by the summary separator. The weighting, global test and snooping parts appear only when the
 * result carries them.
 */
#include "ui/analysissummary.h"

#include <algorithm>

#include "statistics/statisticstexts.h"
#include "text/numformat.h"
#include "ui/uitexts.h"

namespace orthavion {

std::string AnalysisSummary(const AdjustmentResult& result) {
  // Counts only control points flagged as used; the total after "of" is every control point, so
  // one excluded point of eight reads "7 of 8".
  const auto used = std::count_if(result.controlPoints.begin(), result.controlPoints.end(),
                                  [](const ControlPointResult& p) { return p.used; });
  std::string line;
  line.append(texts::kSummaryModel).append(texts::ModelTitle(result.transformation.model));
  line.append(texts::kSummarySeparator).append(texts::kSummaryPointsUsed);
  line.append(std::to_string(used)).append(texts::kSummaryOf);
  line.append(std::to_string(result.controlPoints.size()));
  line.append(texts::kSummarySeparator).append(texts::kSummaryDegreesOfFreedom);
  line.append(std::to_string(result.degreesOfFreedom));
  line.append(texts::kSummarySeparator).append(texts::kSummaryM0);
  // Always formatted with '.', whatever decimal separator the window is set to.
  AppendFormatWith(line, '.', "%.4f m", {result.m0});
  if (result.weighted) {
    const WeightedSummary& w = *result.weighted;
    line.append(texts::kSummarySeparator).append(texts::kSummaryS0);
    AppendFormatWith(line, '.', "%.3f", {w.s0});
    // Gauss-Helmert when the start coordinates were observed, otherwise Gauss-Markov.
    line.append(" (").append(w.startObserved ? texts::kSummaryGaussHelmert : texts::kSummaryGaussMarkov);
    // Any robust kind other than Huber is shown as Danish.
    if (w.robust) line.append(*w.robust == RobustKind::Huber ? texts::kSummaryHuber : texts::kSummaryDanish);
    line.append(")");
  }
  if (result.globalTest) {
    line.append(texts::kSummarySeparator).append(texts::kSummaryGlobalTest);
    line.append(result.globalTest->accepted ? texts::kAccepted : texts::kRejected);
  }
  if (!result.snooping.empty()) {
    line.append(texts::kSummarySeparator).append(texts::kSummarySnooping);
    // One test label, W or tau, is used for every listed point.
    const std::string_view test =
        result.testKind == TestKind::W ? texts::kSummaryW : texts::kSummaryTau;
    for (std::size_t i = 0; i < result.snooping.size(); ++i) {
      if (i > 0) line.append(", ");
      line.append(result.snooping[i].id).append(" (").append(test);
      AppendFormatWith(line, '.', "%.2f", {result.snooping[i].testValue});
      line.append(")");
    }
  }
  return line;
}

}  // namespace orthavion
