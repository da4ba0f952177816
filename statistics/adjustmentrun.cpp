#include "statistics/adjustmentrun.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "base/decimalseparator.h"
#include "base/fpcheck.h"
#include "estimation/controlcount.h"
#include "estimation/estimate.h"
#include "estimation/parameters.h"
#include "estimation/residuals.h"
#include "points/pointfiles.h"
#include "statistics/adjustment.h"
#include "statistics/adjustmentprotocol.h"
#include "statistics/statisticstexts.h"
#include "statistics/weightedadjustment.h"
#include "statistics/weightedprotocol.h"
#include "statistics/weightedtexts.h"
#include "text/codepage.h"

namespace orthavion {

namespace {

// The control points named by `exclude` as table entries; throws
// `OptionError` for a name that is no control point or that comes twice.
std::vector<std::int32_t> ExcludedEntries(const PointTable& P,
                                          const std::vector<std::string>& exclude) {
  std::unordered_set<std::string_view> seen;
  std::vector<std::int32_t> entries;
  for (const std::string& id : exclude) {
    if (!seen.insert(id).second) throw OptionError(texts::ExcludedTwiceText(id));
    const std::int32_t i = P.Find(id);
    if (i == 0 || !P[i].Passpunkt) throw OptionError(texts::NotAControlPointText(id));
    entries.push_back(i);
  }
  return entries;
}

// Leaves the control point `i` out of the estimation: it becomes a check point.
void Exclude(PointTable& P, std::int32_t i) {
  P[i].Passpunkt = false;
  P[i].Kontrollpunkt = true;
}

// The used control point with the largest |test value| above the critical
// value, as a snooping step, or nothing; the start coordinates' tests of a
// weighted adjustment count as the target's.
std::optional<SnoopingStep> WorstPoint(const AdjustmentResult& r) {
  std::optional<SnoopingStep> worst;
  double largest = r.criticalValue;
  for (const ControlPointResult& p : r.controlPoints) {
    if (!p.used) continue;
    for (const auto* tests : {&p.testValue, &p.startTestValue})
      for (const std::optional<double>& w : *tests)
        if (w && std::fabs(*w) > largest) {
          largest = std::fabs(*w);
          worst = SnoopingStep{p.id, *w};
        }
  }
  return worst;
}

std::int32_t UsedPoints(const AdjustmentResult& r) {
  std::int32_t n = 0;
  for (const ControlPointResult& p : r.controlPoints) n += p.used ? 1 : 0;
  return n;
}

std::string JoinedIds(const std::vector<std::int32_t>& entries, const PointTable& P) {
  std::string text;
  for (const std::int32_t i : entries) {
    if (!text.empty()) text += ", ";
    text += P[i].NR;
  }
  return text.empty() ? std::string(texts::kNoPoints) : text;
}

}  // namespace

bool ChangesEstimate(const AdjustmentOptions& options) {
  return options.model != Model::Similarity7 || !options.exclude.empty() || options.snooping ||
         options.deviations.Given() || options.robust;
}

namespace {

// A robust estimate without deviations: every target coordinate takes the
// robust σ of the unweighted estimate `t`, 1.4826 times the median of
// |v|/√r, the start coordinates error-free.
Deviations RobustScale(const PointTable& P, const Transformation& t) {
  const AdjustmentResult r = ComputeAdjustment(P, t, std::nullopt);
  std::vector<double> scaled;
  for (const ControlPointResult& p : r.controlPoints)
    for (int k = 0; k < 3; ++k)
      if (p.used && p.testValue[k]) scaled.push_back(std::fabs(*p.testValue[k]) * r.m0);
  if (scaled.empty()) return Deviations{};
  const auto middle = scaled.begin() + static_cast<std::ptrdiff_t>(scaled.size() / 2);
  std::nth_element(scaled.begin(), middle, scaled.end());
  const double s = Fp(1.4826 * *middle);
  Deviations d;
  d.start.assign(static_cast<std::size_t>(P.size()), Vec3{});
  d.target.assign(static_cast<std::size_t>(P.size()), Vec3{s, s, s});
  return d;
}

// The statistics of the estimate `t` of `P`: weighted when `deviations`
// are given or the estimate is robust, then with the weighted estimate as
// the result's transformation.
AdjustmentResult Evaluate(const PointTable& P, const Transformation& t,
                          const AdjustmentOptions& options,
                          const std::optional<Deviations>& deviations) {
  if (!deviations && !options.robust) return ComputeAdjustment(P, t, options.sigma0);
  const WeightedOptions weighted{options.varianceComponents, options.robust};
  return WeightedAdjustment(P, t, deviations ? *deviations : RobustScale(P, t), weighted);
}

// The parameter lines of the weighted estimate `t`, as the closed form's.
void AddWeightedEstimate(const AdjustmentResult& r, ProtocolWriter& out) {
  out.Add("");
  out.Add(texts::kWeightedEstimateFormat, {r.weighted->iterations});
  Transformation lines = r.transformation;
  SetScale(lines.scale, lines.model != Model::Horizontal5, out, lines);
  SolveTranslationAndAngles(lines, out);
}

/// `Adjust` once the points `excluded` are left out of `P`; snooping leaves
/// out more of them.
AdjustmentResult AdjustWithout(PointTable& P, std::vector<std::int32_t> excluded,
                               const AdjustmentOptions& options,
                               const std::optional<Deviations>& deviations, ProtocolWriter& out,
                               const ParametersDone& done) {
  std::vector<SnoopingStep> steps;
  if (options.snooping) {
    // Each iteration is estimated quietly; only the final estimate is
    // written.
    ProtocolWriter quiet;
    for (;;) {
      const Transformation t = Estimate(P, options.model, quiet);
      const AdjustmentResult r = Evaluate(P, t, options, deviations);
      const std::optional<SnoopingStep> worst = WorstPoint(r);
      if (!worst || UsedPoints(r) <= 4) break;
      excluded.push_back(P.Find(worst->id));
      Exclude(P, excluded.back());
      steps.push_back(*worst);
    }
  }

  const TPunktTyp c = ReduceToCentroids(P);
  if (ChangesEstimate(options)) {
    out.Add(ModelLine(options.model));
    out.Add(texts::ExcludedPointsText(JoinedIds(excluded, P)));
  }
  const Transformation closedForm = EstimateParameters(P, c, options.model, out);
  const bool weighted = deviations || options.robust;
  // The weighted estimate starts from the closed form; its parameters are
  // the ones the listing and everything after it use.
  AdjustmentResult result;
  if (weighted) {
    result = Evaluate(P, closedForm, options, deviations);
    AddWeightedEstimate(result, out);
  }
  const Transformation& t = weighted ? result.transformation : closedForm;
  if (done) done(t);
  ListResiduals(P, t, out);
  if (!weighted) result = ComputeAdjustment(P, t, options.sigma0);
  result.snooping = std::move(steps);

  AddCheckPoints(out, result);
  if (options.snooping) AddSnooping(out, result);
  if (options.statistics) AddStatistics(out, result);
  if (weighted) AddWeighted(out, result, options.statistics);
  return result;
}

}  // namespace

AdjustmentResult Adjust(const PointTable& read, const AdjustmentOptions& options,
                        ProtocolWriter& out, const ParametersDone& done,
                        const PointDeviationTable& perPoint) {
  PointTable P = read;
  std::vector<std::int32_t> excluded = ExcludedEntries(P, options.exclude);
  for (const std::int32_t i : excluded) Exclude(P, i);
  std::optional<Deviations> deviations;
  if (options.deviations.Given()) deviations = ResolveDeviations(P, options.deviations, perPoint);
  try {
    return AdjustWithout(P, std::move(excluded), options, deviations, out, done);
  } catch (const Error& e) {
    throw WithCountableCause(e, P, options.model);
  }
}

AdjustmentResult AdjustmentRun(RunState& state, const std::string& startFile,
                               const std::string& targetFile, const AdjustmentOptions& options,
                               const ProcessEvents& processEvents) {
  ClearFpErrors();
  state.protocol.Clear();
  LiesStartsystem(state, startFile);
  LiesZielsystem(state, targetFile, processEvents);
  // A bad option, and deviations that cannot be read or do not fit the
  // points, leave the transformation in force.
  ExcludedEntries(state.P, options.exclude);
  const PointDeviationTable perPoint =
      ReadPointDeviations(options.deviations, startFile, targetFile);
  if (options.deviations.Given()) ResolveDeviations(state.P, options.deviations, perPoint);
  state.transformation.reset();
  ProtocolWriter out(state.protocol, DecimalSeparator());
  AdjustmentResult result = Adjust(
      state.P, options, out, [&state](const Transformation& t) { state.transformation = t; },
      perPoint);
  result.startFile = FileNameText(startFile);
  result.targetFile = FileNameText(targetFile);
  return result;
}

}  // namespace orthavion
