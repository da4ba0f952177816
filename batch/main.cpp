// orthavion-batch: the transformation run without a window, for scripts.
// `orthavion-batch --help` shows how it is called (batch/optiontable.cpp
// holds its options).
//
// Reads the start-system and target-system point files, estimates the
// transformation, writes "Trafoprotokoll.txt" beside START exactly as the
// window does and prints the protocol to standard output (UTF-8). Without
// the adjustment's options (--model ... --export-proj) this is the plain
// run, and its protocol stays as it always was. With --json the result is
// also written as JSON, with --report as an HTML report, with --export-proj
// the forward PROJ string as one line; every such file is written
// completely before the protocol file is saved, and renamed over its name
// only after that, so an error leaves all of them as they were. Then it
// carries the Wavefront OBJ model (--obj, answering "Koordinaten kürzen?"
// with Yes when --shorten is given and No otherwise), a point file
// (--points), an ASCII point cloud (--xyz), a LAS file (--las, with the
// target's coordinate system of --target-crs) and a PLY file (--ply) into
// the target system; their status texts go to standard error. A run that
// ends in an error carries nothing.
//
// With --apply the transformation comes from a result written earlier with
// --json instead of a run, and exactly one of --obj, --points, --xyz, --las
// and --ply is carried: byte for byte what the run that wrote the result carries.
//
// A point number that occurs twice in one point file is no error (its last
// record counts); the numbers are named on standard error, one line per
// file, before any error text.
//
// An error ends the program: its text goes to standard error, the protocol
// as far as it got to standard output, and the exit code is 1. A usage
// error exits with 2 and names the problem. What goes to the terminal shows
// every control character of a point number, a file name or a result's key
// as U+FFFD; the protocol file keeps them.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.h"
#include "base/texts.h"
#include "batch/batchtexts.h"
#include "batch/parse.h"
#include "batch/usage.h"
#include "carry/las.h"
#include "carry/obj.h"
#include "carry/ply.h"
#include "carry/pointcloud.h"
#include "carry/pointfile.h"
#include "estimation/run.h"
#include "result/resultreader.h"
#include "run/adjustedrun.h"
#include "protocol/protocolfile.h"
#include "text/codepage.h"
#include "text/fileclash.h"
#include "text/temporaryfiles.h"

namespace {

using orthavion::batch::Arguments;
using orthavion::batch::UsageError;

/// Writes the lines of `text` (a message may have a second line naming
/// what it concerns), each ended by a line break, to `stream`, with every
/// other control character a point number or a file name may carry shown
/// as U+FFFD, so that none reaches the terminal.
void PrintLine(std::FILE* stream, std::string_view text) {
  std::string lines;
  for (std::size_t from = 0;;) {
    const std::size_t lf = text.find('\n', from);
    orthavion::AppendTerminalText(lines, text.substr(from, lf - from));
    lines += '\n';
    if (lf == std::string_view::npos) break;
    from = lf + 1;
  }
  std::fwrite(lines.data(), 1, lines.size(), stream);
}

int Usage(const UsageError& e) {
  if (!e.message.empty()) PrintLine(stderr, e.message);
  std::fputs(orthavion::batch::UsageText().c_str(), stderr);
  return 2;
}

/// Prints the protocol to standard output, its control characters shown as
/// U+FFFD (the protocol file keeps them).
void PrintProtocol(const orthavion::Protocol& protocol) {
  std::string out;
  for (std::size_t i = 0; i < protocol.Count(); ++i) {
    orthavion::AppendTerminalText(out, protocol.Line(i));
    out += '\n';
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

/// Writes what the run noticed in its point files (the point numbers that
/// occur twice in one file) to standard error, one line each.
void PrintPointFileNotes(const orthavion::RunState& state) {
  for (const std::string& note : state.pointFileNotes) std::fprintf(stderr, "%s\n", note.c_str());
}

int Fail(const std::exception& e) {
  PrintLine(stderr, orthavion::CommandErrorText(e));
  return 1;
}

/// Carries the files of --obj, --points, --xyz, --las and --ply into the target system
/// with `transformation`; the status texts go to standard error. Returns the
/// exit code.
int CarryFiles(const orthavion::Transformation& transformation, const Arguments& a) {
  namespace texts = orthavion::texts;
  orthavion::CommandView view;
  view.status = [](const std::string& text) { PrintLine(stderr, text); };
  view.askShorten = [&a] {
    // The answer follows the question's first line, before what it explains.
    const std::string_view question = texts::kAskShorten;
    const std::size_t lf = std::min(question.find('\n'), question.size());
    PrintLine(stderr, texts::Joined({question.substr(0, lf), " ", a.shorten ? texts::kYes : texts::kNo,
                                     question.substr(lf)}));
    return a.shorten;
  };
  try {
    if (a.obj) orthavion::TransformObj(transformation, a.obj->in, a.obj->out, view);
    if (a.points) orthavion::TransformPointFile(transformation, a.points->in, a.points->out, view);
    if (a.xyz) orthavion::TransformPointCloud(transformation, a.xyz->in, a.xyz->out, view);
    if (a.las) orthavion::TransformLas(transformation, a.las->in, a.las->out, view, a.targetEpsg);
    if (a.ply) orthavion::TransformPly(transformation, a.ply->in, a.ply->out, view, a.plyDouble);
  } catch (const std::exception& e) {
    return Fail(e);
  }
  return 0;
}

/// Refuses a call that would write over one of its own files: every output
/// (the protocol of a run, --json, --report, --export-proj and every carried
/// output) against every input and every other output.
void RefuseClashes(const Arguments& a) {
  std::vector<std::string> inputs, outputs;
  if (a.apply) {
    inputs.push_back(*a.apply);
  } else {
    inputs = {a.start, a.target};
    outputs.push_back(orthavion::ProtocolFileName(a.start));
    for (const auto& name : {a.outputs.json, a.outputs.report, a.outputs.proj})
      if (name) outputs.push_back(*name);
  }
  for (const auto& pair : {a.obj, a.points, a.xyz, a.las, a.ply})
    if (pair) inputs.push_back(pair->in);
  for (const auto& pair : {a.obj, a.points, a.xyz, a.las, a.ply})
    if (pair) outputs.push_back(pair->out);
  orthavion::RefuseFileClashes(inputs, outputs);
}

}  // namespace

int main(int argc, char** argv) {
  orthavion::InstallTemporaryFileCleanup();
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  const std::variant<Arguments, UsageError> parsed = orthavion::batch::Parse(words);
  if (const UsageError* e = std::get_if<UsageError>(&parsed)) return Usage(*e);
  const Arguments& a = std::get<Arguments>(parsed);
  if (a.help) {
    std::fputs(orthavion::batch::UsageText().c_str(), stdout);
    return 0;
  }
  if (a.version) {
    std::printf("%s\n", orthavion::texts::BatchVersionText().c_str());
    return 0;
  }
  try {
    RefuseClashes(a);
  } catch (const std::exception& e) {
    return Fail(e);
  }
  if (a.apply) {
    orthavion::Transformation saved;
    try {
      saved = orthavion::ReadResultTransformation(*a.apply);
    } catch (const std::exception& e) {
      return Fail(e);
    }
    return CarryFiles(saved, a);
  }
  orthavion::RunState state;  // no text view: the protocol has no capacity limit
  try {
    if (a.adjusted)
      orthavion::RunAdjustment(state, a.start, a.target, a.options, a.outputs);
    else
      orthavion::TransformationRun(state, a.start, a.target);
  } catch (const orthavion::OptionError& e) {
    PrintPointFileNotes(state);
    return Usage(UsageError{e.what()});
  } catch (const std::exception& e) {
    PrintProtocol(state.protocol);
    PrintPointFileNotes(state);
    return Fail(e);
  }
  PrintProtocol(state.protocol);
  PrintPointFileNotes(state);
  if (!a.obj && !a.points && !a.xyz && !a.las && !a.ply) return 0;
  orthavion::Transformation estimated;
  try {
    estimated = state.TransformationInForce();
  } catch (const std::exception& e) {
    return Fail(e);
  }
  return CarryFiles(estimated, a);
}
