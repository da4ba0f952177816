/*
 * Implements the Python module's operations as C++ functions over plain values. Each function
 * builds its own RunState, PointTable or Protocol locally. File-based estimation hands both names
 * to AdjustmentRun. Point-based estimation fills a PointTable directly and calls Adjust with a
 * ProtocolWriter. Carrying dispatches on CarryFormat to the format's transform function and
 * collects its status texts through a CommandView. Protocols leave as a single string.
 */
#include "python/binding.h"

#include "base/decimalseparator.h"
#include "base/fpcheck.h"
#include "base/hooks.h"
#include "carry/las.h"
#include "carry/obj.h"
#include "carry/ply.h"
#include "carry/pointcloud.h"
#include "carry/pointfile.h"
#include "points/pointfiles.h"
#include "points/runstate.h"
#include "protocol/protocol.h"
#include "protocol/protocolwriter.h"
#include "result/resultjson.h"

namespace orthavion::python {

namespace {

// Every line gets a trailing '\n': the lines "a" and "b" give "a\nb\n", and an empty protocol
// gives "".
std::string ProtocolText(const Protocol& protocol) {
  std::string text;
  for (std::size_t i = 0; i < protocol.Count(); ++i) {
    text += protocol.Line(i);
    text += '\n';
  }
  return text;
}

}  // namespace

PointSet ReadPointSet(const std::string& fileName) {
  DecimalSeparatorKept kept;  // a caller of the module must not see the readers' separator
  // The flags are cleared first, so that a flag left by earlier arithmetic on this thread is not
  // charged to the reading.
  ClearFpErrors();
  RunState state;
  LiesStartsystem(state, fileName);
  PointSet points;
  // Entries 1 to High() are the points as read, in table order; index 0 is not used.
  for (std::int32_t i = 1; i <= state.P.High(); ++i) {
    const TPunktTyp& p = state.P[i];
    points.ids.push_back(p.NR);
    points.xyz.push_back({p.XS, p.YS, p.ZS});
  }
  return points;
}

Estimated EstimateFromFiles(const std::string& startFile, const std::string& targetFile,
                            const AdjustmentOptions& options) {
  DecimalSeparatorKept kept;
  RunState state;
  // The protocol is filled inside `state` and is read off only after the run returns.
  AdjustmentResult result = AdjustmentRun(state, startFile, targetFile, options);
  return {std::move(result), ProtocolText(state.protocol)};
}

Estimated EstimateFromPoints(const PointSet& start, const PointSet& target,
                             const AdjustmentOptions& options) {
  ClearFpErrors();
  PointTable P;
  P.ResetToCentroid();
  for (std::size_t k = 0; k < start.ids.size(); ++k) {
    // The entry found for a number is written in place, so a number that recurs in `start` keeps
    // only its last row.
    TPunktTyp& p = P[P.SuchPunkt(start.ids[k])];
    p.XS = start.xyz[k][0];
    p.YS = start.xyz[k][1];
    p.ZS = start.xyz[k][2];
    p.IstStartsystem = true;
  }
  for (std::size_t k = 0; k < target.ids.size(); ++k) {
    TPunktTyp& p = P[P.SuchPunkt(target.ids[k])];
    p.XZ = target.xyz[k][0];
    p.YZ = target.xyz[k][1];
    p.ZZ = target.xyz[k][2];
    // A target number becomes a control point only if the start loop above has already marked it.
    // This is why start must be filled before target.
    p.Passpunkt = p.IstStartsystem;
  }
  Protocol protocol;
  // Uses '.' as the decimal separator, independent of the thread's setting.
  ProtocolWriter out(protocol, '.');
  AdjustmentResult result = Adjust(P, options, out);
  return {std::move(result), ProtocolText(protocol)};
}

std::string ResultJsonText(const AdjustmentResult& result) {
  std::string json;
  WriteResultJson(result, [&json](std::string_view piece) { json.append(piece); });
  return json;
}

void ApplyTo(const Transformation& transformation, const double* in, double* out, std::size_t n) {
  ClearFpErrors();
  // k steps over rows of three values. Each row is read completely into v before `out` is written,
  // which is what allows `in` and `out` to be the same array.
  for (std::size_t k = 0; k < 3 * n; k += 3) {
    const Vec3 v = transformation.Apply(in[k], in[k + 1], in[k + 2]);
    out[k] = v[0];
    out[k + 1] = v[1];
    out[k + 2] = v[2];
  }
  // The check runs once, after all rows, so a non-finite value anywhere throws Error even though
  // `out` has already been written.
  CheckFp();
}

std::optional<CarryFormat> ParseCarryFormat(const std::string& name) {
  if (name == "obj") return CarryFormat::Obj;
  if (name == "points") return CarryFormat::Points;
  if (name == "xyz") return CarryFormat::Xyz;
  if (name == "las") return CarryFormat::Las;
  if (name == "ply") return CarryFormat::Ply;
  return std::nullopt;
}

std::vector<std::string> Carry(const Transformation& transformation, CarryFormat format,
                               const std::string& inFile, const std::string& outFile,
                               const CarryOptions& options) {
  DecimalSeparatorKept kept;
  std::vector<std::string> statuses;
  CommandView view;
  // Status texts are kept in the order reported. askShorten answers with the option instead of
  // asking anyone.
  view.status = [&statuses](const std::string& text) { statuses.push_back(text); };
  view.askShorten = [shorten = options.shorten] { return shorten; };
  switch (format) {
    case CarryFormat::Obj: TransformObj(transformation, inFile, outFile, view); break;
    case CarryFormat::Points: TransformPointFile(transformation, inFile, outFile, view); break;
    case CarryFormat::Xyz: TransformPointCloud(transformation, inFile, outFile, view); break;
    case CarryFormat::Las: TransformLas(transformation, inFile, outFile, view, options.targetEpsg); break;
    case CarryFormat::Ply: TransformPly(transformation, inFile, outFile, view, options.toDouble); break;
  }
  return statuses;
}

}  // namespace orthavion::python
