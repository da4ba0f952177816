#pragma once
// The report's table of the used control points' residuals in one system:
// the target system's of every run, the start system's of a weighted
// adjustment with errors in both.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/htmlpage.h"
#include "statistics/adjustmentresult.h"

namespace orthavion {

/// One used point's figures in one system.
struct ResidualFigures {
  const std::string& id;
  const Vec3& residual;  ///< [m]
  const Vec3& redundancy;
  const std::array<std::optional<double>, 3>& testValue;
  const std::array<std::optional<double>, 3>& mdb;  ///< [m]
  bool flagged;  ///< the row in red with "!"
};

/// The length of a residual, vS [m].
double ResidualLength(const Vec3& v);

/// `heading`, then a table of `rows`: point number, vX vY vZ vS, r, the test
/// values (w or τ by `test`), MDB and the flag; then the flag's legend.
void ResidualTable(HtmlPage& page, std::string_view heading, TestKind test,
                   const std::vector<ResidualFigures>& rows);

}  // namespace orthavion
