/*
 * Writes the protocol sections of a weighted adjustment from an AdjustmentResult into a
 * ProtocolWriter. AddWeighted is the entry point and needs `r.weighted` and `r.globalTest` set,
 * since it dereferences both. It writes the model line, the iterations, s0 with vᵀPv and the
 * global test, then the parameter table through AddWeightedParameters when the caller has not
 * already shown it, then the a-priori deviations. The start-system tests, variance components and
 * robust weights follow only when the summary holds them. Every per-point loop lists only used
 * control points, and a row whose test fails goes through AddLine, which marks and highlights it.
 */
#include "statistics/weightedprotocol.h"

#include <cmath>

#include "statistics/protocolcolumns.h"
#include "statistics/statisticstexts.h"
#include "statistics/weightedtexts.h"

namespace orthavion {

namespace {

// Appends to the caller's buffer in place, so each loop clears `line` before building the next
// row.
void AddLine(ProtocolWriter& out, std::string& line, bool flagged) {
  if (flagged) {
    line += " !";
    out.AddHighlighted(line);
  } else {
    out.Add(line);
  }
}

void AddDeviations(ProtocolWriter& out, const AdjustmentResult& r) {
  out.Add("");
  out.Add(texts::kDeviationsCaption);
  out.Add(texts::kDeviationsTitles);
  std::string line;
  for (const ControlPointResult& p : r.controlPoints) {
    // Only points used as control points get a row; all other points are skipped.
    if (!p.used) continue;
    line.clear();
    out.Append(line, "%-14s %8.4f %8.4f %8.4f %8.4f %8.4f %8.4f",
               {p.id, p.sigmaStart[0], p.sigmaStart[1], p.sigmaStart[2], p.sigmaTarget[0],
                p.sigmaTarget[1], p.sigmaTarget[2]});
    out.Add(line);
  }
}

void AddStartTests(ProtocolWriter& out, const AdjustmentResult& r) {
  out.Add("");
  out.Add(texts::kStartTestCaption);
  out.Add(texts::kStartTestTitles);
  std::string line;
  for (const ControlPointResult& p : r.controlPoints) {
    if (!p.used) continue;
    line.clear();
    const Vec3& v = p.startResidual;
    const Vec3& q = p.startRedundancy;
    out.Append(line, "%-14s %8.4f %8.4f %8.4f %6.3f %6.3f %6.3f",
               {p.id, v[0], v[1], v[2], q[0], q[1], q[2]});
    bool flagged = false;
    // A row is flagged when any of the three w values exceeds the critical value in magnitude. An
    // absent w never flags the row.
    for (const std::optional<double>& w : p.startTestValue) {
      AppendOptional(out, line, w, " %8.2f", 9);
      if (w && std::fabs(*w) > r.criticalValue) flagged = true;
    }
    for (const std::optional<double>& m : p.startMdb) AppendOptional(out, line, m, " %8.3f", 9);
    AddLine(out, line, flagged);
  }
}

void AddComponents(ProtocolWriter& out, const std::array<VarianceComponent, 2>& c,
                   bool startObserved) {
  out.Add("");
  out.Add(texts::kComponentsCaption);
  const std::string_view names[2] = {texts::kStartSystemName, texts::kTargetSystemName};
  // When the start system is error-free, k starts at 1, so only the target system's factor is
  // listed and c[0] is never read.
  for (int k = startObserved ? 0 : 1; k < 2; ++k)
    out.Add(texts::kComponentFormat,
            {names[k], c[k].factor, std::sqrt(c[k].factor), c[k].redundancy});
}

void AddRobust(ProtocolWriter& out, const AdjustmentResult& r, const WeightedSummary& w) {
  out.Add("");
  // Called only when `w.robust` is set (see AddWeighted). Any kind other than Huber prints the
  // Danish line.
  out.Add(*w.robust == RobustKind::Huber ? texts::kHuberLine : texts::kDanishLine,
          {w.robustIterations});
  out.Add(texts::kRobustTitles);
  std::string line;
  for (const ControlPointResult& p : r.controlPoints) {
    // Points without a robust weight get no row.
    if (!p.used || !p.robustWeight) continue;
    line.clear();
    out.Append(line, "%-14s %8.4f", {p.id, *p.robustWeight});
    AddLine(out, line, p.flagged);
  }
  std::string names;
  // Joins the ids with ", ", so {"P1", "P7"} becomes "P1, P7". An empty list prints kNoPoints
  // instead.
  for (const std::string& id : w.suspected) names += (names.empty() ? "" : ", ") + id;
  out.Add(texts::kSuspectedFormat, {names.empty() ? std::string(texts::kNoPoints) : names});
}

}  // namespace

void AddWeightedParameters(ProtocolWriter& out, const AdjustmentResult& r) {
  const WeightedSummary& w = *r.weighted;
  out.Add(texts::kWeightedParameterTitles);
  const char* axis[3] = {"x", "y", "z"};
  const Vec3 translation = r.transformation.Translation();
  for (int i = 0; i < 3; ++i)
    out.Add(texts::kWeightedTranslationFormat,
            {axis[i], translation[i], w.sigmaAprioriTranslation[i], r.sigmaTranslation[i]});
  for (const std::string& name : r.parameterOrder) {
    // Only names beginning with 'r' are rotations. The second letter gives the axis index, so "rY"
    // → 'Y' − 'X' = 1. Rotations absent from parameterOrder get no row.
    if (name[0] != 'r') continue;
    const int a = name[1] - 'X';
    out.Add(texts::kWeightedAngleFormat,
            {name, r.rotationGon[a], w.sigmaAprioriRotationGon[a], r.sigmaRotationGon[a]});
  }
  // The scale row appears only when "m" is the last parameter, which requires parameterOrder to be
  // non-empty. Scale is shown in ppm: 1.0000025 → (1.0000025 − 1)·10⁶ = 2.5.
  if (r.parameterOrder.back() == "m")
    out.Add(texts::kWeightedScaleFormat, {(r.transformation.scale - 1) * 1000000,
                                          w.sigmaAprioriScalePpm, r.sigmaScalePpm});
}

void AddWeighted(ProtocolWriter& out, const AdjustmentResult& r, bool parametersShown) {
  const WeightedSummary& w = *r.weighted;
  out.Add("");
  out.Add(texts::kWeightedCaption);
  out.Add(w.startObserved ? texts::kGaussHelmertLine : texts::kGaussMarkovLine);
  out.Add(texts::kIterationsFormat, {w.iterations, w.tolerance});
  out.Add(texts::kWeightedUnitWeightFormat, {w.s0, w.vtpv, r.degreesOfFreedom});
  const GlobalTest& g = *r.globalTest;
  out.Add(texts::kWeightedGlobalTestFormat,
          {g.statistic, r.degreesOfFreedom, g.quantile,
           g.accepted ? texts::kAccepted : texts::kRejected});
  // When `parametersShown` is true, the statistics sections already list the parameters, so the
  // table is not repeated here.
  if (!parametersShown) {
    out.Add("");
    out.Add(texts::kWeightedParametersCaption);
    AddWeightedParameters(out, r);
  }
  AddDeviations(out, r);
  // Start residuals exist only in the Gauss-Helmert case, where the start coordinates are
  // observed.
  if (w.startObserved) AddStartTests(out, r);
  if (w.varianceComponents) AddComponents(out, *w.varianceComponents, w.startObserved);
  if (w.robust) AddRobust(out, r, w);
}

}  // namespace orthavion
