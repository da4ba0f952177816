#pragma once
// The analysis window's summary line: the figures a surveyor reads first.

#include <string>

#include "statistics/adjustmentresult.h"

namespace orthavion {

/// One line for `result`: the model's German name, the points used of all
/// control points, the degrees of freedom f, m0 [m], for a weighted result
/// s0 with the method ("s0 = 1.087 (gewichtet, Gauß-Helmert, robust
/// (Huber))"), the global test's verdict (only with an a-priori σ0 or
/// weights) and the points data snooping excluded with their test values
/// (only when it excluded some), e.g.
/// "Modell: Ähnlichkeitstransformation (7 Parameter)   |   Punkte verwendet:
/// 8 von 8   |   f = 17   |   m0 = 0.0138 m".
std::string AnalysisSummary(const AdjustmentResult& result);

}  // namespace orthavion
