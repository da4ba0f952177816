/*
 * Writes an adjustment result as JSON to a sink in pieces. `nlohmann::ordered_json` keeps keys in
 * insertion order, so the order of assignments in `Head` is the order in the file. The head is
 * built whole and written one member per line. Then each list is written one point object per
 * line, each object converted on its own. The buffer is handed to the sink whenever it passes 64
 * KiB, so only one point's JSON plus that buffer is held at a time.
 */
#include "result/resultjson.h"

#include <nlohmann/json.hpp>

#include "base/fpcheck.h"
#include "base/texts.h"
#include "export/projexport.h"
#include "transformation/model.h"

namespace orthavion {

namespace {

using Json = nlohmann::ordered_json;

Json Array(const Vec3& v) { return Json::array({v[0], v[1], v[2]}); }

// An absent value becomes JSON null rather than leaving the key out, so every object has the same
// keys.
Json Optional(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

Json OptionalArray(const std::array<std::optional<double>, 3>& v) {
  return Json::array({Optional(v[0]), Optional(v[1]), Optional(v[2])});
}

// An indent of −1 gives compact one-line output, and `false` for ensure_ascii leaves UTF-8 as it
// is.
std::string Dumped(const Json& j) {
  // The texts are UTF-8 already; a byte that is not would be replaced
  // rather than end the command.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What a weighted adjustment adds to a used control point.
void AddWeighted(Json& j, const ControlPointResult& p) {
  j["sigma_start_m"] = Array(p.sigmaStart);
  j["sigma_target_m"] = Array(p.sigmaTarget);
  j["start_residual_m"] = Array(p.startResidual);
  j["start_redundancy"] = Array(p.startRedundancy);
  j["start_test_value"] = OptionalArray(p.startTestValue);
  j["start_mdb_m"] = OptionalArray(p.startMdb);
  j["robust_weight"] = Optional(p.robustWeight);
}

Json ControlPoint(const ControlPointResult& p, bool weighted) {
  Json j;
  j["id"] = p.id;
  j["used"] = p.used;
  j["start_m"] = Array(p.start);
  j["target_m"] = Array(p.target);
  j["transformed_m"] = Array(p.transformed);
  j["residual_m"] = Array(p.residual);
  // Excluded points carry only coordinates and residual; the statistics and the weighted members
  // are written only for used points.
  if (p.used) {
    j["redundancy"] = Array(p.redundancy);
    j["test_value"] = OptionalArray(p.testValue);
    j["mdb_m"] = OptionalArray(p.mdb);
    j["flagged"] = p.flagged;
    if (weighted) AddWeighted(j, p);
  }
  return j;
}

Json NewPoint(const NewPointResult& n) {
  Json j;
  j["id"] = n.id;
  j["start_m"] = Array(n.start);
  j["transformed_m"] = Array(n.transformed);
  j["sigma_m"] = Array(n.sigma);
  return j;
}

Json Component(const VarianceComponent& c) {
  return {{"factor", c.factor}, {"redundancy", c.redundancy}};
}

// nullptr stands for "no robust estimate" and becomes JSON null at the call site.
const char* RobustName(const std::optional<RobustKind>& robust) {
  if (!robust) return nullptr;
  return *robust == RobustKind::Huber ? "huber" : "danish";
}

// The members a weighted adjustment adds to the result's head.
void AddWeighted(Json& j, const WeightedSummary& w) {
  j["s0"] = w.s0;
  j["vtpv"] = w.vtpv;
  j["sigma_apriori"] = {{"translation_m", Array(w.sigmaAprioriTranslation)},
                        {"rotation_gon", Array(w.sigmaAprioriRotationGon)},
                        {"scale_ppm", w.sigmaAprioriScalePpm}};
  // The key is written as null when absent, so a weighted result always has it.
  if (w.varianceComponents)
    j["variance_components"] = {{"start", Component((*w.varianceComponents)[0])},
                                {"target", Component((*w.varianceComponents)[1])}};
  else
    j["variance_components"] = nullptr;
  const char* robust = RobustName(w.robust);
  j["weighted"] = {{"model", w.startObserved ? "gauss-helmert" : "gauss-markov"},
                   {"iterations", w.iterations},
                   {"tolerance_m", w.tolerance},
                   {"robust", robust ? Json(robust) : Json(nullptr)},
                   {"robust_iterations", w.robustIterations},
                   {"suspected", w.suspected}};
}

// The members of the result before the point lists, in order.
Json Head(const AdjustmentResult& r) {
  Json j;
  // "format" and "version" are the first keys the reader checks before reading the transformation.
  j["format"] = "orthavion-result";
  j["version"] = 1;
  j["start_file"] = r.startFile;
  j["target_file"] = r.targetFile;
  j["model"] = std::string(ModelName(r.transformation.model));
  j["sigma0_apriori_m"] = Optional(r.sigma0);
  j["test"] = {{"kind", r.testKind == TestKind::W ? "w" : "tau"},
               {"alpha", r.alpha},
               {"critical_value", r.criticalValue}};
  j["degrees_of_freedom"] = r.degreesOfFreedom;
  j["vv_m2"] = r.vv;
  j["m0_m"] = r.m0;
  j["s_m"] = r.s;
  const Transformation& t = r.transformation;
  j["start_centroid_m"] = Array(t.startCentroid);
  j["target_centroid_m"] = Array(t.targetCentroid);
  j["translation_m"] = Array(t.Translation());
  j["rotation_matrix"] = Json::array({Array(t.R[0]), Array(t.R[1]), Array(t.R[2])});
  j["rotation_gon"] = Array(r.rotationGon);
  j["scale"] = t.scale;
  j["row_scale"] = Array(t.rowScale);
  j["sigma_translation_m"] = Array(r.sigmaTranslation);
  j["sigma_rotation_gon"] = Array(r.sigmaRotationGon);
  j["sigma_scale_ppm"] = r.sigmaScalePpm;
  j["correlation"] = {{"order", r.parameterOrder}, {"matrix", r.correlation}};
  const AffineParameters affine = t.Affine();
  Json rows = Json::array();
  // Each affine row is [A_i0, A_i1, A_i2, offset_i], giving a 3×4 matrix.
  for (int i = 0; i < 3; ++i)
    rows.push_back({affine.A[i][0], affine.A[i][1], affine.A[i][2], affine.offset[i]});
  j["affine"] = std::move(rows);
  const ProjStrings proj = ProjStringsOf(t);
  j["proj"] = {{"forward", proj.forward}, {"inverse", proj.inverse}};
  if (r.globalTest)
    j["global_test"] = {{"statistic", r.globalTest->statistic},
                        {"chi2_quantile_95", r.globalTest->quantile},
                        {"accepted", r.globalTest->accepted}};
  else
    j["global_test"] = nullptr;
  // The weighted members are inserted after "global_test" and before "snooping", and ordered_json
  // keeps them there.
  if (r.weighted) AddWeighted(j, *r.weighted);
  Json steps = Json::array();
  for (const SnoopingStep& s : r.snooping) steps.push_back({{"id", s.id}, {"test_value", s.testValue}});
  j["snooping"] = std::move(steps);
  return j;
}

// Writes the members of `head` one a line, then a list of objects one a line.
template <typename Item, typename ToJson>
void List(const char* key, const std::vector<Item>& items, ToJson toJson, bool last,
          const std::function<void(std::string_view)>& sink) {
  // The key goes through `Dumped` so it is quoted and escaped like any JSON string.
  std::string out = "  " + Dumped(Json(key)) + ": [";
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first item gets no comma: two items give "[\n    {a},\n    {b}\n  ]".
    out += i == 0 ? "\n    " : ",\n    ";
    out += Dumped(toJson(items[i]));
    // The buffer is flushed once it passes 65536 bytes, so a large list is never held as one text.
    if (out.size() > (1 << 16)) {
      sink(out);
      out.clear();
    }
  }
  // An empty list closes on the same line as "[]".
  out += items.empty() ? "]" : "\n  ]";
  // Only the last list omits the trailing comma before the closing brace.
  out += last ? "\n" : ",\n";
  sink(out);
}

}  // namespace

void WriteResultJson(const AdjustmentResult& result,
                     const std::function<void(std::string_view)>& sink) {
  // `keep` lives for the whole write, so all number formatting, including the point lists, runs
  // while it exists.
  FpFlagsKept keep;  // the library's number writing is not the command's arithmetic
  const Json head = Head(result);
  std::string out = "{\n";
  // Every head member ends with ",\n", which stays valid because "control_points" always follows.
  for (auto it = head.begin(); it != head.end(); ++it)
    out += "  " + Dumped(Json(it.key())) + ": " + Dumped(it.value()) + ",\n";
  sink(out);
  const bool weighted = result.weighted.has_value();
  List("control_points", result.controlPoints,
       [weighted](const ControlPointResult& p) { return ControlPoint(p, weighted); }, false, sink);
  List("new_points", result.newPoints, NewPoint, true, sink);
  sink("}\n");
}

OutputFile ResultJsonFile(const AdjustmentResult& result, const std::string& fileName) {
  // The lambda captures `result` by reference, which is why `result` must outlive the returned
  // `OutputFile`.
  return {fileName, [&result](const std::function<void(std::string_view)>& sink) {
            WriteResultJson(result, sink);
          },
          texts::kRoleResultFile};
}

}  // namespace orthavion
