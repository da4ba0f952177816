#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

namespace orthavion {

/// How the records of a file follow its header.
struct RecordLayout {
  /// 0: text lines under the reading rules of the system's text files (LF
  /// ends a line, every CR is dropped, a byte 0x1A ends the file, an empty
  /// file is one empty line), each written with CR LF. Otherwise the bytes
  /// of every record [bytes], read and written as they are, with no line
  /// end.
  std::size_t recordBytes = 0;
  /// With text lines: each line is handed to the rule as it is, with its
  /// line end (LF, and a CR before it, the file's last line also without
  /// one), nothing is written after it, and no byte is dropped or taken for
  /// the end of the file; at most `records` lines are read, and what follows
  /// them is copied as `following` says. A line longer than `longestLine`
  /// is handed to the rule as its start (`whole` false), whose error ends
  /// the command.
  bool linesAsTheyAre = false;
  std::size_t longestLine = 0;
  /// With fixed-size records and lines as they are: the most records (the
  /// header's count). What follows them, and a last record cut short by the
  /// end of the file, is copied byte for byte after the last record.
  std::int64_t records = std::numeric_limits<std::int64_t>::max();
  /// With fixed-size records and lines as they are: how many of the bytes
  /// that follow them the pipeline copies; the format's `End` reads the rest
  /// itself.
  std::int64_t following = std::numeric_limits<std::int64_t>::max();
};

}  // namespace orthavion
