#pragma once
#include "protocol/protocolwriter.h"
#include "statistics/adjustmentresult.h"

namespace orthavion {

/// Appends the parameters of a weighted result with their σ a priori and a
/// posteriori (the statistics' parameter table).
void AddWeightedParameters(ProtocolWriter& out, const AdjustmentResult& result);

/// Appends the sections of a weighted adjustment: the model and its
/// iterations, s0, vᵀPv and the global test, the parameters with their σ
/// (unless `parametersShown`: the statistics sections list them), the
/// a-priori deviations per
/// point, the start system's residuals and tests (when it is observed), the
/// variance components and the robust weights with the suspected points.
/// A point whose test fails is highlighted and marked " !".
void AddWeighted(ProtocolWriter& out, const AdjustmentResult& result, bool parametersShown);

}  // namespace orthavion
