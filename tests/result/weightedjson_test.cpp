// The JSON of a weighted result: its own members beside the unweighted
// ones, for every kind of weighted adjustment, per used control point too;
// none of them in an unweighted result; and every result read back to the
// transformation it was written from, bit for bit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "result/resultjson.h"
#include "result/resultreader.h"
#include "statistics/adjustmentrun.h"
#include "support/casename.h"
#include "support/testdir.h"
#include "support/weightedresult.h"

using namespace orthavion;
using testsupport::WeightedKind;

namespace {

/// The example survey adjusted with point 102 a check point.
AdjustmentResult Example() {
  // Excluding 102 turns it into a check point. EachUsedControlPointHoldsBothSystems asserts that
  // one such unused point exists.
  testsupport::TestDir dir;
  testsupport::CopyExamples(dir.path());
  RunState state;
  AdjustmentOptions options;
  options.exclude = {"102"};
  return AdjustmentRun(state, dir.file("startsystem.txt"), dir.file("zielsystem.txt"), options);
}

// WriteResultJson hands the text over in pieces to the callback, which joins them into one string.
std::string JsonText(const AdjustmentResult& r) {
  std::string text;
  WriteResultJson(r, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

// Each JSON element converts implicitly to double, and an element that is not a number throws.
std::array<double, 3> Triple(const nlohmann::json& j) { return {j[0], j[1], j[2]}; }

/// null where there is no value.
std::array<std::optional<double>, 3> OptionalTriple(const nlohmann::json& j) {
  // A JSON null stays an empty optional, so it compares equal to a value the result does not have.
  std::array<std::optional<double>, 3> v;
  for (std::size_t i = 0; i < 3; ++i)
    if (!j[i].is_null()) v[i] = j[i].get<double>();
  return v;
}

// These keys may appear only in a weighted result. The unweighted test asserts that each is
// absent.
const char* const kWeightedHeadKeys[] = {"s0", "vtpv", "sigma_apriori", "variance_components",
                                         "weighted"};
// These keys appear on used points of weighted results only, never on check points and never in
// unweighted results.
const char* const kWeightedPointKeys[] = {"sigma_start_m",     "sigma_target_m",
                                          "start_residual_m",  "start_redundancy",
                                          "start_test_value",  "start_mdb_m",
                                          "robust_weight"};

struct Case {
  const char* name;
  WeightedKind kind;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The same four weighted kinds as in the report test.
const Case kCases[] = {{"GaussMarkov", WeightedKind::GaussMarkov},
                       {"GaussHelmert", WeightedKind::GaussHelmert},
                       {"GaussHelmertHuber", WeightedKind::GaussHelmertHuber},
                       {"GaussMarkovDanish", WeightedKind::GaussMarkovDanish}};

// One unweighted example is shared by every parameter. Each test derives its weighted result from
// it.
class WeightedJsonTest : public ::testing::TestWithParam<Case> {
protected:
  static void SetUpTestSuite() { plain_ = new AdjustmentResult(Example()); }
  static void TearDownTestSuite() { delete plain_; }
  static const AdjustmentResult& Plain() { return *plain_; }

private:
  static inline AdjustmentResult* plain_ = nullptr;
};

TEST_P(WeightedJsonTest, HoldsTheWeightedSummary) {
  const AdjustmentResult r = testsupport::WeightedResult(Plain(), GetParam().kind);
  const WeightedSummary& w = *r.weighted;
  const nlohmann::json j = nlohmann::json::parse(JsonText(r));
  // Exact comparison of doubles: the writer must print enough digits for each value to parse back
  // unchanged.
  EXPECT_EQ(j["s0"].get<double>(), w.s0);
  EXPECT_EQ(j["vtpv"].get<double>(), w.vtpv);
  EXPECT_EQ(Triple(j["sigma_apriori"]["translation_m"]), w.sigmaAprioriTranslation);
  EXPECT_EQ(Triple(j["sigma_apriori"]["rotation_gon"]), w.sigmaAprioriRotationGon);
  EXPECT_EQ(j["sigma_apriori"]["scale_ppm"].get<double>(), w.sigmaAprioriScalePpm);
  // variance_components is null exactly when the summary has none. Index 0 is the start group and
  // 1 the target group.
  ASSERT_EQ(j["variance_components"].is_null(), !w.varianceComponents);
  if (w.varianceComponents) {
    const char* const groups[2] = {"start", "target"};
    for (std::size_t g = 0; g < 2; ++g) {
      EXPECT_EQ(j["variance_components"][groups[g]]["factor"].get<double>(),
                (*w.varianceComponents)[g].factor);
      EXPECT_EQ(j["variance_components"][groups[g]]["redundancy"].get<double>(),
                (*w.varianceComponents)[g].redundancy);
    }
  }
  const nlohmann::json& summary = j["weighted"];
  EXPECT_EQ(summary["model"], w.startObserved ? "gauss-helmert" : "gauss-markov");
  EXPECT_EQ(summary["iterations"], w.iterations);
  EXPECT_EQ(summary["tolerance_m"].get<double>(), w.tolerance);
  if (w.robust) {
    EXPECT_EQ(summary["robust"], *w.robust == RobustKind::Huber ? "huber" : "danish");
  } else {
    EXPECT_TRUE(summary["robust"].is_null());
  }
  EXPECT_EQ(summary["robust_iterations"], w.robustIterations);
  EXPECT_EQ(summary["suspected"].get<std::vector<std::string>>(), w.suspected);

  // The existing members keep their meaning: s 1, no σ0, the w-test, the
  // global test vᵀPv.
  EXPECT_EQ(j["s_m"].get<double>(), 1.0);
  EXPECT_TRUE(j["sigma0_apriori_m"].is_null());
  EXPECT_EQ(j["test"]["kind"], "w");
  // The global test's statistic is vᵀPv itself.
  EXPECT_EQ(j["global_test"]["statistic"].get<double>(), w.vtpv);
  EXPECT_EQ(Triple(j["sigma_translation_m"]), r.sigmaTranslation);
}

TEST_P(WeightedJsonTest, EachUsedControlPointHoldsBothSystems) {
  const AdjustmentResult r = testsupport::WeightedResult(Plain(), GetParam().kind);
  const nlohmann::json j = nlohmann::json::parse(JsonText(r));
  ASSERT_EQ(j["control_points"].size(), r.controlPoints.size());
  bool checkPoint = false;
  for (std::size_t i = 0; i < r.controlPoints.size(); ++i) {
    const ControlPointResult& p = r.controlPoints[i];
    const nlohmann::json& q = j["control_points"][i];
    SCOPED_TRACE(p.id);
    // A check point must carry none of the weighted members. Setting checkPoint proves this branch
    // actually ran.
    if (!p.used) {
      checkPoint = true;
      for (const char* key : kWeightedPointKeys) EXPECT_FALSE(q.contains(key)) << key;
      continue;
    }
    EXPECT_EQ(Triple(q["sigma_start_m"]), p.sigmaStart);
    EXPECT_EQ(Triple(q["sigma_target_m"]), p.sigmaTarget);
    EXPECT_EQ(Triple(q["start_residual_m"]), p.startResidual);
    EXPECT_EQ(Triple(q["start_redundancy"]), p.startRedundancy);
    // Test values and MDBs are compared per component, each of which may be null.
    EXPECT_EQ(OptionalTriple(q["start_test_value"]), p.startTestValue);
    EXPECT_EQ(OptionalTriple(q["start_mdb_m"]), p.startMdb);
    EXPECT_EQ(q["robust_weight"].is_null(), !p.robustWeight);
    if (p.robustWeight) {
      EXPECT_EQ(q["robust_weight"].get<double>(), *p.robustWeight);
    }
    EXPECT_EQ(Triple(q["residual_m"]), p.residual);
    EXPECT_EQ(q["flagged"], p.flagged);
  }
  EXPECT_TRUE(checkPoint);
}

// Written, read back: the transformation the result holds, bit for bit
// (the weighted summary's own "model" does not stand for the result's).
TEST_P(WeightedJsonTest, ReadsBackToItsTransformation) {
  const AdjustmentResult r = testsupport::WeightedResult(Plain(), GetParam().kind);
  const std::string text = JsonText(r);
  testsupport::TestDir dir;
  const std::string file = dir.write("ergebnis.json", text);
  // Both the text parse and the file read must give the same fields, bit for bit.
  for (const Transformation& t : {ParseResultTransformation(text), ReadResultTransformation(file)}) {
    EXPECT_EQ(t.model, r.transformation.model);
    EXPECT_EQ(t.startCentroid, r.transformation.startCentroid);
    EXPECT_EQ(t.targetCentroid, r.transformation.targetCentroid);
    EXPECT_EQ(t.R, r.transformation.R);
    EXPECT_EQ(t.scale, r.transformation.scale);
    EXPECT_EQ(t.rowScale, r.transformation.rowScale);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WeightedJsonTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName());

TEST(UnweightedJsonTest, HoldsNoneOfTheWeightedMembersAndReadsBack) {
  // Each model with a σ0 a priori of 0.01 gives an unweighted result. None of the weighted keys
  // may appear at the top or on any point, and the text must parse back to the result's
  // transformation.
  for (const Model model : {Model::Similarity7, Model::Rigid6, Model::Horizontal5}) {
    testsupport::TestDir dir;
    testsupport::CopyExamples(dir.path());
    RunState state;
    AdjustmentOptions options;
    options.model = model;
    options.sigma0 = 0.01;
    const AdjustmentResult r =
        AdjustmentRun(state, dir.file("startsystem.txt"), dir.file("zielsystem.txt"), options);
    const std::string text = JsonText(r);
    const nlohmann::json j = nlohmann::json::parse(text);
    for (const char* key : kWeightedHeadKeys) EXPECT_FALSE(j.contains(key)) << key;
    for (const nlohmann::json& q : j["control_points"])
      for (const char* key : kWeightedPointKeys) EXPECT_FALSE(q.contains(key)) << key;
    const Transformation t = ParseResultTransformation(text);
    EXPECT_EQ(t.model, model);
    EXPECT_EQ(t.startCentroid, r.transformation.startCentroid);
    EXPECT_EQ(t.targetCentroid, r.transformation.targetCentroid);
    EXPECT_EQ(t.R, r.transformation.R);
    EXPECT_EQ(t.scale, r.transformation.scale);
    EXPECT_EQ(t.rowScale, r.transformation.rowScale);
  }
}

}  // namespace
