// The analysis window with a weighted result, for every kind of weighted
// adjustment: the table's columns of the a-priori deviations, the start
// system's residuals and test values and the robust weights, each only when
// the result has it (and gone again with an unweighted result), their
// figures per point, and the summary line's s0 and method.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "statistics/adjustmentrun.h"
#include "support/testdir.h"
#include "text/numformat.h"
#include "support/exampleresult.h"
#include "support/weightedresult.h"
#include "ui/AnalysisWindow.h"
#include "ui/analysissummary.h"
#include "ui/pointtable.h"

namespace {

using orthavion::AdjustmentResult;
using orthavion::ControlPointResult;
using testsupport::WeightedKind;
using W = TPointTable::Weighted;

std::string Format(const char* format, double value) {
  return orthavion::FormatWith('.', format, {value});
}

struct Case {
  const char* name;
  WeightedKind kind;
  std::vector<W> columns;
  std::vector<std::string> titles;
  const char* method;  // the summary's s0 and method
};

const Case kCases[] = {
    {"GaussMarkov", WeightedKind::GaussMarkov, {W::SigmaTarget}, {"σ Ziel [m]"},
     "s0 = 1.087 (gewichtet, Gauß-Markov)"},
    {"GaussHelmert", WeightedKind::GaussHelmert,
     {W::SigmaStart, W::SigmaTarget, W::StartVs, W::StartTest},
     {"σ Start [m]", "σ Ziel [m]", "vS Start [m]", "w Start"},
     "s0 = 1.087 (gewichtet, Gauß-Helmert)"},
    {"GaussHelmertHuber", WeightedKind::GaussHelmertHuber,
     {W::SigmaStart, W::SigmaTarget, W::StartVs, W::StartTest, W::RobustWeight},
     {"σ Start [m]", "σ Ziel [m]", "vS Start [m]", "w Start", "Robustgewicht"},
     "s0 = 1.087 (gewichtet, Gauß-Helmert, robust (Huber))"},
    {"GaussMarkovDanish", WeightedKind::GaussMarkovDanish, {W::SigmaTarget, W::RobustWeight},
     {"σ Ziel [m]", "Robustgewicht"}, "s0 = 1.087 (gewichtet, Gauß-Markov, robust (dänisch))"},
};

TEST(WeightedAnalysisTest, TheTableShowsTheColumnsTheResultHasWithTheirFigures) {
  const AdjustmentResult plain = testsupport::ExampleWithCheckPoint();
  TAnalysisWindow window({});
  TPointTable& t = *window.PointTable;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const AdjustmentResult r = testsupport::WeightedResult(plain, c.kind);
    window.ShowResult(r, "t");
    ASSERT_EQ(t.columnCount(), TPointTable::kColumns + static_cast<int>(c.columns.size()));
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      const int column = TPointTable::kColumns + static_cast<int>(k);
      EXPECT_EQ(t.ColumnOf(c.columns[k]), column);
      EXPECT_EQ(t.horizontalHeaderItem(column)->text().toStdString(), c.titles[k]);
      EXPECT_FALSE(t.horizontalHeaderItem(column)->toolTip().isEmpty());
    }
    for (const W w : {W::SigmaStart, W::SigmaTarget, W::StartVs, W::StartTest, W::RobustWeight})
      if (std::find(c.columns.begin(), c.columns.end(), w) == c.columns.end()) {
        EXPECT_EQ(t.ColumnOf(w), -1);
      }

    ASSERT_EQ(t.rowCount(), static_cast<int>(r.controlPoints.size()));
    for (int row = 0; row < t.rowCount(); ++row) {
      const ControlPointResult& p = r.controlPoints[static_cast<std::size_t>(row)];
      SCOPED_TRACE(p.id);
      ASSERT_EQ(t.item(row, TPointTable::kId)->text().toStdString(), p.id);
      auto cell = [&](W w) { return t.item(row, t.ColumnOf(w))->text().toStdString(); };
      for (const W w : c.columns) {
        if (!p.used) {
          EXPECT_EQ(cell(w), "-");
          continue;
        }
        switch (w) {
          case W::SigmaStart:
            EXPECT_EQ(cell(w), Format("%.4f", std::max({p.sigmaStart[0], p.sigmaStart[1], p.sigmaStart[2]})));
            break;
          case W::SigmaTarget:
            EXPECT_EQ(cell(w), Format("%.4f", std::max({p.sigmaTarget[0], p.sigmaTarget[1], p.sigmaTarget[2]})));
            EXPECT_EQ(t.item(row, t.ColumnOf(w))->toolTip().toStdString(),
                      orthavion::FormatWith('.', "sX %.4f  sY %.4f  sZ %.4f m",
                                            {p.sigmaTarget[0], p.sigmaTarget[1], p.sigmaTarget[2]}));
            break;
          case W::StartVs:
            EXPECT_EQ(cell(w), Format("%.4f", std::hypot(p.startResidual[0], p.startResidual[1],
                                                         p.startResidual[2])));
            break;
          case W::StartTest: {
            // The largest in magnitude, with its sign.
            const double x = *p.startTestValue[0], y = *p.startTestValue[1];
            EXPECT_EQ(cell(w), Format("%.2f", std::fabs(x) >= std::fabs(y) ? x : y));
            break;
          }
          case W::RobustWeight: EXPECT_EQ(cell(w), Format("%.3f", *p.robustWeight)); break;
        }
      }
      // A suspected point's row is red to its last column.
      const QColor last = t.item(row, t.columnCount() - 1)->foreground().color();
      EXPECT_EQ(last == Qt::red, p.flagged);
    }
    EXPECT_EQ(window.SummaryLabel->text().toStdString(), orthavion::AnalysisSummary(r));
  }
  // An unweighted result after a weighted one: the table's own columns only.
  window.ShowResult(plain, "t");
  EXPECT_EQ(t.columnCount(), TPointTable::kColumns);
  EXPECT_EQ(t.ColumnOf(W::SigmaTarget), -1);
}

TEST(WeightedAnalysisTest, TheWeightedColumnsSortByTheirNumbers) {
  TAnalysisWindow window({});
  window.ShowResult(
      testsupport::WeightedResult(testsupport::ExampleWithCheckPoint(), WeightedKind::GaussHelmertHuber),
      "t");
  TPointTable& t = *window.PointTable;
  // The hand-built robust weights fall with the point's place: sorted
  // ascending, the table's last used point comes first, the check point
  // (no weight) before every number.
  t.sortItems(t.ColumnOf(W::RobustWeight));
  EXPECT_EQ(t.item(0, TPointTable::kId)->text(), "102");
  EXPECT_EQ(t.item(1, TPointTable::kId)->text(), "108");
  EXPECT_EQ(t.item(t.rowCount() - 1, TPointTable::kId)->text(), "101");
}

TEST(WeightedAnalysisTest, TheSummaryLineTellsS0AndTheMethod) {
  const AdjustmentResult plain = testsupport::ExampleWithCheckPoint();
  const std::string before = orthavion::AnalysisSummary(plain);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const AdjustmentResult r = testsupport::WeightedResult(plain, c.kind);
    const std::string line = orthavion::AnalysisSummary(r);
    // The unweighted line's figures, then s0 and the method, then the
    // global test of vᵀPv.
    const std::string m0 = orthavion::FormatWith('.', "m0 = %.4f m", {r.m0});
    const std::size_t at = line.find(m0);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(line.substr(0, at + m0.size()), before.substr(0, before.find(m0) + m0.size()));
    EXPECT_EQ(line.substr(at + m0.size()),
              std::string("   |   ") + c.method + "   |   Globaltest: angenommen");
  }
}

}  // namespace
