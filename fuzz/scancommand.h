#pragma once
// The frame of the checks of a scan's command (LAS, PLY): the file written,
// the command run, what every such command must keep, the folder emptied.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "fuzz/folder.h"
#include "fuzz/outcome.h"
#include "fuzz/shown.h"
#include "fuzz/systemtexts.h"

namespace fuzzcheck {

/// What carrying a scan left.
struct ScanRun {
  bool failed = false;
  std::string error;   ///< the whole text of the `Error` that ended it
  std::string output;  ///< the output's bytes after success
};

/// Writes `input` as `inName` into the empty folder `folder`, carries it to
/// `outName` there with `carry(in, out)` and checks what holds for every
/// scan command: the input is unchanged, and a failure carries one of the
/// system's texts and leaves no file but the input. `judge(run)` checks the
/// rest: the violation it returns, or "". The outcome's error is the first
/// line of the command's. Empties the folder at the end.
template <class Carry, class Judge>
Outcome CheckScanCommand(const std::filesystem::path& folder, std::string_view input,
                         const std::string& inName, const std::string& outName, const Carry& carry,
                         const Judge& judge) {
  if (!FolderEntries(folder).empty()) return {"the folder is not empty at the start", ""};
  const std::filesystem::path in = folder / inName, out = folder / outName;
  WriteBytes(in, input);
  ScanRun run;
  try {
    carry(in.string(), out.string());
  } catch (const orthavion::Error& e) {
    run.failed = true;
    run.error = e.what();
  }
  Outcome result;
  if (ReadAll(in) != input) {
    result.violation = "the input was changed";
  } else if (run.failed && !IsSystemErrorText(run.error)) {
    result.violation = "the command ended with " + Shown(run.error) + ", not one of the system's texts";
  } else if (run.failed && FolderEntries(folder) != std::vector<std::string>{inName}) {
    result.violation = "a failed command left a file";
  } else {
    if (!run.failed) run.output = ReadAll(out);
    result.violation = judge(run);
  }
  result.error = run.error.substr(0, run.error.find('\n'));
  ClearFolder(folder);
  return result;
}

}  // namespace fuzzcheck
