/*
 * Writes one HTML residual table: the heading, a title row, one row per `ResidualFigures` in the
 * given order, then the flag legend. The test-value titles switch between w and τ by `test`, while
 * the other columns stay fixed. Each data row has 15 cells, one per title, and the cells are
 * written in the same order as the titles.
 */
#include "report/residualtable.h"

#include <cmath>

#include "report/reporttexts.h"

namespace orthavion {

// The Euclidean length of the vector; for example (0.003, 0.004, 0) gives 0.005.
double ResidualLength(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void ResidualTable(HtmlPage& page, std::string_view heading, TestKind test,
                   const std::vector<ResidualFigures>& rows) {
  const bool w = test == TestKind::W;
  page.Heading(heading);
  page.Raw("<table>\n");
  page.Titles({texts::kReportPointNumber, texts::kTitleVx, texts::kTitleVy, texts::kTitleVz,
               texts::kTitleVs, texts::kTitleRx, texts::kTitleRy, texts::kTitleRz,
               w ? texts::kTitleWx : texts::kTitleTauX, w ? texts::kTitleWy : texts::kTitleTauY,
               w ? texts::kTitleWz : texts::kTitleTauZ, texts::kTitleMdbX, texts::kTitleMdbY,
               texts::kTitleMdbZ, texts::kTitleFlag});
  for (const ResidualFigures& p : rows) {
    // A flagged row gets the "flag" class for styling, and its last cell repeats the flag title as
    // text.
    page.Raw(p.flagged ? "<tr class=\"flag\">" : "<tr>");
    page.Cell(p.id);
    // Residuals and MDB are written with 4 decimals, redundancies with 3 and test values with 2.
    for (int i = 0; i < 3; ++i) page.Number(p.residual[i], "%.4f");
    page.Number(ResidualLength(p.residual), "%.4f");
    for (int i = 0; i < 3; ++i) page.Number(p.redundancy[i], "%.3f");
    for (int i = 0; i < 3; ++i) page.Number(p.testValue[i], "%.2f");
    for (int i = 0; i < 3; ++i) page.Number(p.mdb[i], "%.4f");
    page.Cell(p.flagged ? texts::kTitleFlag : "");
    page.Raw("</tr>\n");
  }
  page.Raw("</table>\n");
  page.Paragraph(texts::kReportFlagLegend);
}

}  // namespace orthavion
