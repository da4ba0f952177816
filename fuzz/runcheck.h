#pragma once
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimalseparator.h"
#include "base/error.h"
#include "estimation/run.h"
#include "fuzz/folder.h"
#include "fuzz/outcome.h"
#include "fuzz/pointrecords.h"
#include "fuzz/shown.h"
#include "fuzz/systemtexts.h"
#include "fuzz/weightedcheck.h"
#include "protocol/protocol.h"

namespace fuzzcheck {

/// The two point files that one input of the run target stands for: the
/// bytes before its first 0xFF byte are the start file, the bytes after it
/// the target file. An input without 0xFF is both files.
struct PointFilePair {
  std::string_view start, target;
};

inline PointFilePair SplitPointFiles(std::string_view input) {
  const std::size_t split = input.find('\xFF');
  if (split == std::string_view::npos) return {input, input};
  return {input.substr(0, split), input.substr(split + 1)};
}

namespace detail {

/// The protocol's two listings hold one line for every start record and one
/// for every target record whose point number is in the start file; the
/// estimation's first line follows them.
inline std::string CheckListings(const orthavion::Protocol& protocol,
                                 const PointFileReading& start, const PointFileReading& target,
                                 const std::string& targetName) {
  std::set<std::string_view> numbers;
  for (const std::string& r : start.records) numbers.insert(PointNumberOf(r));
  const auto matched = static_cast<std::size_t>(
      std::count_if(target.records.begin(), target.records.end(),
                    [&](const std::string& r) { return numbers.count(PointNumberOf(r)) > 0; }));

  const std::size_t targetTitle = 2 + start.records.size(), estimation = targetTitle + 2 + matched;
  if (protocol.Count() <= estimation || protocol.Line(targetTitle) != "Zielsystem: " + targetName ||
      protocol.Line(estimation) != "7 Parameter Helmerttransformation mit Quaternionen")
    return "the listings do not hold " + std::to_string(start.records.size()) + " start and " +
           std::to_string(matched) + " target lines";
  return {};
}

/// The error of a run whose point files read as `start` and `target` (named
/// `startName` and `targetName`): a file that holds a line that is no record
/// ends the run with the error naming its first such line, the start file
/// before the target; or with the overflow when that line's first bad field
/// is a number too large; or, first, with the full protocol of the window.
/// A run on two good files succeeds or ends with an error of its estimation.
inline std::string CheckReadingError(bool failed, const std::string& error,
                                     const PointFileReading& start, const std::string& startName,
                                     const PointFileReading& target,
                                     const std::string& targetName) {
  const bool startBad = start.badLine != 0;
  const PointFileReading& bad = startBad ? start : target;
  const std::string lineError = error.starts_with("Zeile ") ? error : std::string();
  if (bad.badLine == 0)
    return lineError.empty() ? std::string() : "the run ended with " + Shown(error) +
                                                   " on files whose every line is a record";
  if (!failed)
    return "the run succeeded with line " + std::to_string(bad.badLine) + " of the " +
           (startBad ? "start" : "target") + " file no record";
  if (bad.overflow)
    return error == "Gleitkommaüberlauf" ? std::string()
                                          : "the run ended with " + Shown(error) + ", not the overflow";
  const std::string want = "Zeile " + std::to_string(bad.badLine) + " in „" +
                           (startBad ? startName : targetName) + "“: ";
  return error.starts_with(want) ? std::string()
                                 : "the run ended with " + Shown(error) + ", not with " + Shown(want);
}

/// The saved protocol holds every line of the protocol, each ended by CR LF.
inline std::string CheckSavedProtocol(const orthavion::Protocol& protocol,
                                      const std::string& saved) {
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] != '\n') continue;
    if (i == 0 || saved[i - 1] != '\r') return "the saved protocol has an LF without CR";
    ++lineEnds;
  }
  if (lineEnds != protocol.Count() || !saved.ends_with("\r\n"))
    return "the saved protocol has " + std::to_string(lineEnds) + " lines, the protocol " +
           std::to_string(protocol.Count());
  return {};
}

}  // namespace detail

/// Runs the transformation on the two point files of `input` (see
/// `SplitPointFiles`), written into the empty folder `folder`, and checks:
/// the run succeeds, and then the protocol file exists beside the start file, holds the whole protocol
/// and the listings hold every record; or it throws `orthavion::Error` with
/// one of the system's texts, and then no protocol file exists. A file with
/// a line that is no record ends the run with the error that names that
/// line (`detail::CheckReadingError`). Either way the point files are
/// unchanged and nothing else is left in the folder. The points of a run
/// that succeeded pass the weighted adjustments too (`CheckWeighted`).
/// Any other exception leaves the function. Empties the folder at the end.
inline Outcome CheckRun(const std::filesystem::path& folder, std::string_view input) {
  if (!FolderEntries(folder).empty()) return {"the folder is not empty at the start", ""};
  const auto [startBytes, targetBytes] = SplitPointFiles(input);
  const std::filesystem::path start = folder / "Startsystem.txt",
                              target = folder / "Zielsystem.txt";
  WriteBytes(start, startBytes);
  WriteBytes(target, targetBytes);

  orthavion::RunState state;
  orthavion::SetDecimalSeparator('.');  // as the window sets it when it becomes active
  Outcome out;
  bool failed = false;
  try {
    orthavion::TransformationRun(state, start.string(), target.string());
  } catch (const orthavion::Error& e) {
    failed = true;
    out.error = e.what();
  }

  const std::vector<std::string> want =
      failed ? std::vector<std::string>{"Startsystem.txt", "Zielsystem.txt"}
             : std::vector<std::string>{"Startsystem.txt", "Trafoprotokoll.txt", "Zielsystem.txt"};
  if (ReadAll(start) != startBytes || ReadAll(target) != targetBytes) {
    out.violation = "a point file was changed";
  } else if (failed && !IsSystemErrorText(out.error)) {
    out.violation = "the run ended with " + Shown(out.error) + ", not one of the system's texts";
  } else if (FolderEntries(folder) != want) {
    out.violation =
        failed ? "a failed run left a file behind" : "the run left other files than the protocol";
  } else {
    const PointFileReading startReading = ReadPointFile(startBytes),
                           targetReading = ReadPointFile(targetBytes);
    out.violation = detail::CheckReadingError(failed, out.error, startReading, start.string(),
                                              targetReading, target.string());
    if (out.violation.empty() && !failed)
      out.violation =
          detail::CheckSavedProtocol(state.protocol, ReadAll(folder / "Trafoprotokoll.txt"));
    if (out.violation.empty() && !failed)
      out.violation =
          detail::CheckListings(state.protocol, startReading, targetReading, target.string());
    if (out.violation.empty() && !failed) out.violation = CheckWeighted(state.P);
  }
  ClearFolder(folder);
  return out;
}

}  // namespace fuzzcheck
