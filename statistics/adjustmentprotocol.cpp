/*
 * Writes an adjustment result into the protocol: check points with their residuals, the data
 * snooping steps, and the statistics sections. The statistics cover the unit weight and the
 * parameters with their σ, the correlation matrix, the control point tests, the new point
 * accuracies and the global test. Each Add function writes one section on its own, in the order
 * the caller invokes it. AddStatistics hands the parameter lines to AddWeightedParameters when the
 * result is weighted.
 */
#include "statistics/adjustmentprotocol.h"

#include <cmath>

#include "statistics/protocolcolumns.h"
#include "statistics/statisticstexts.h"
#include "statistics/weightedprotocol.h"
#include "statistics/weightedtexts.h"
#include "text/codepage.h"

namespace orthavion {

void AddCheckPoints(ProtocolWriter& out, const AdjustmentResult& result) {
  bool any = false;
  std::string line;
  for (const ControlPointResult& p : result.controlPoints) {
    if (p.used) continue;
    // The caption and titles are written once, before the first check point, so with no check
    // points the section is absent.
    if (!any) {
      out.Add(texts::kCheckPointsCaption);
      out.Add(texts::kCheckPointsTitles);
      any = true;
    }
    const Vec3& v = p.residual;
    // The residual's 3D length; (0.003, 0.004, 0) gives 0.005.
    const double vs = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    line.clear();
    out.Append(line, "%-14s %14.3f %14.3f %14.3f %10.3f %10.3f %10.3f %10.3f",
                 {p.id, p.transformed[0], p.transformed[1], p.transformed[2], v[0], v[1], v[2], vs});
    out.Add(line);
  }
}

void AddSnooping(ProtocolWriter& out, const AdjustmentResult& result) {
  out.Add("");
  out.Add(texts::kSnoopingHeadFormat,
                      {result.testKind == TestKind::W ? texts::kWTestLine : texts::kTauTestLine,
                       result.criticalValue});
  if (result.snooping.empty()) out.Add(texts::kSnoopingNothingExcluded);
  std::int32_t step = 0;
  // Steps are numbered from 1 in order of exclusion.
  for (const SnoopingStep& s : result.snooping)
    out.Add(texts::kSnoopingStepFormat, {++step, s.id, s.testValue});
}

namespace {

// The unit weight and the parameters with their σ.
void AddParameters(ProtocolWriter& out, const AdjustmentResult& r) {
  out.Add(texts::kUnitWeightFormat,
                      {r.sigma0 ? texts::kSigmaAprioriCaption : texts::kSigmaAposterioriCaption,
                       r.s, r.vv, r.degreesOfFreedom, r.m0});
  out.Add(texts::kParameterTitles);
  const char* axis[3] = {"x", "y", "z"};
  const Vec3 translation = r.transformation.Translation();
  for (int i = 0; i < 3; ++i)
    out.Add(texts::kTranslationSigmaFormat, {axis[i], translation[i], r.sigmaTranslation[i]});
  for (const std::string& name : r.parameterOrder) {
    // Only names starting with 'r' are angles. The letter after it, 'X', 'Y' or 'Z', gives index 0
    // to 2, so "rZ" reads rotationGon[2]; horizontal5 lists only "rZ".
    if (name[0] != 'r') continue;
    const int a = name[1] - 'X';
    out.Add(texts::kAngleSigmaFormat, {name, r.rotationGon[a], r.sigmaRotationGon[a]});
  }
  // The scale line appears only when "m" ends the order, which is not the case for rigid6. Scale
  // 1.000012 is written as 12 ppm.
  if (r.parameterOrder.back() == "m")
    out.Add(texts::kScaleSigmaFormat, {(r.transformation.scale - 1) * 1000000, r.sigmaScalePpm});
}

}  // namespace

void AddStatistics(ProtocolWriter& out, const AdjustmentResult& r) {
  out.Add("");
  out.Add(texts::kParameterAccuracyCaption);
  if (r.weighted)
    AddWeightedParameters(out, r);
  else
    AddParameters(out, r);

  out.Add("");
  out.Add(texts::kCorrelationCaption);
  // Six blanks indent the header to match the "%-6s" row labels, and each name is right-aligned in
  // 8 columns like "%8.3f".
  std::string line = "      ";
  for (const std::string& name : r.parameterOrder) line += RightAligned(name, 8);
  out.Add(line);
  for (std::size_t i = 0; i < r.parameterOrder.size(); ++i) {
    line.clear();
    out.Append(line, "%-6s", {r.parameterOrder[i]});
    for (const double c : r.correlation[i]) out.Append(line, "%8.3f", {c});
    out.Add(line);
  }

  out.Add("");
  out.Add(texts::kControlPointTestCaption);
  out.Add(texts::kTestLineFormat,
          {r.weighted                     ? texts::kWeightedTestLine
           : r.testKind == TestKind::W ? texts::kWTestLine
                                          : texts::kTauTestLine,
           r.alpha, r.criticalValue});
  out.Add(texts::kControlPointTestTitles);
  for (const ControlPointResult& p : r.controlPoints) {
    if (!p.used) continue;
    line.clear();
    out.Append(line, "%-14s %6.3f %6.3f %6.3f",
                 {p.id, p.redundancy[0], p.redundancy[1], p.redundancy[2]});
    // Untested coordinates have empty optionals; width 9 matches the " %8.2f" field, so the
    // following columns stay aligned.
    for (const std::optional<double>& w : p.testValue) AppendOptional(out, line, w, " %8.2f", 9);
    for (const std::optional<double>& m : p.mdb) AppendOptional(out, line, m, " %8.3f", 9);
    if (p.flagged) {
      // A flagged point ends with " !" and is written highlighted.
      line += " !";
      out.AddHighlighted(line);
    } else {
      out.Add(line);
    }
  }

  out.Add("");
  out.Add(texts::kNewPointAccuracyCaption);
  out.Add(texts::kNewPointAccuracyTitles);
  for (const NewPointResult& n : r.newPoints)
    out.Add("%-14s %10.4f %10.4f %10.4f", {n.id, n.sigma[0], n.sigma[1], n.sigma[2]});

  // A weighted result does not get this line, even when it carries a global test.
  if (r.globalTest && !r.weighted) {
    const GlobalTest& g = *r.globalTest;
    out.Add("");
    out.Add(texts::kGlobalTestFormat,
                        {g.statistic, r.degreesOfFreedom, g.quantile,
                         g.accepted ? texts::kAccepted : texts::kRejected});
  }
}

}  // namespace orthavion
