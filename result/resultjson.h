#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "text/outputfiles.h"
#include "protocol/protocol.h"
#include "statistics/adjustmentresult.h"

namespace orthavion {

/// The result of an adjustment run as JSON (UTF-8, "format":
/// "orthavion-result", "version": 1), handed to `sink` piece by piece so
/// that a result of a million points is never held as one text. Every
/// double is written in its shortest form that reads back to the same
/// double, so the transformation can be applied again exactly from the
/// centroids, "rotation_matrix", "scale" and "row_scale":
///   target_i = (Σ_j R[i][j]·(x_j − start_centroid_j)) · row_scale_i
///              + target_centroid_i.
/// A missing value (a test value where nothing checks the coordinate, no
/// σ0) is null.
///
/// A weighted result adds, before "snooping": "s0" [1], "vtpv" [1],
/// "sigma_apriori" (the parameters' a-priori σ: "translation_m",
/// "rotation_gon", "scale_ppm"), "variance_components" ("start" and
/// "target", each "factor" and "redundancy"; null without) and "weighted"
/// ("model" "gauss-helmert" or "gauss-markov", "iterations", "tolerance_m",
/// "robust" "huber", "danish" or null, "robust_iterations", "suspected");
/// each used control point adds "sigma_start_m", "sigma_target_m",
/// "start_residual_m", "start_redundancy", "start_test_value", "start_mdb_m"
/// and "robust_weight" (null unless robust). An unweighted result has none
/// of them.
void WriteResultJson(const AdjustmentResult& result,
                     const std::function<void(std::string_view)>& sink);

/// The JSON result as a file written beside the protocol (`SaveWithProtocol`);
/// `result` must outlive the returned value.
OutputFile ResultJsonFile(const AdjustmentResult& result, const std::string& fileName);

}  // namespace orthavion
