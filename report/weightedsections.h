#pragma once
// The sections a weighted adjustment adds to the HTML report.

#include "report/htmlpage.h"
#include "statistics/adjustmentresult.h"

namespace orthavion {

/// "Gewichtete Ausgleichung": the method, its iterations and tolerance [m],
/// s0 and vᵀPv (f and the global test stand in the header), the robust
/// estimate and, when estimated, the variance components of both systems. `r` must be weighted.
void WeightedSummarySection(HtmlPage& page, const AdjustmentResult& r);

/// The used control points' residuals, r, w and MDB in the start system;
/// nothing when the start system is error-free. `r` must be weighted.
void StartResiduals(HtmlPage& page, const AdjustmentResult& r);

/// Per used control point the a-priori σ in force [m] (the start system's
/// only when it is observed) and, of a robust estimate, the weight factor
/// and whether the point is suspected; then the suspected points. `r` must
/// be weighted.
void DeviationsAndWeights(HtmlPage& page, const AdjustmentResult& r);

}  // namespace orthavion
