#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/referencereaders.h"
#include "fuzz/textrecords.h"

namespace fuzzcheck {

/// A point file read under the point-file rules, worked out independently
/// of the readers on the whole content at once: the lines of the text file
/// (`TextRecords`), a tab in them a blank; a line of blanks only (or none)
/// is skipped; every other line must hold a point number, an integer NIV and
/// three numbers (more fields are ignored), checked in this order.
struct PointFileReading {
  /// The lines that hold a record, tabs made blanks, up to the first bad one.
  std::vector<std::string> records;
  /// The number (from 1) of the first line that is no record; 0 for none.
  std::size_t badLine = 0;
  /// The first bad field of that line is a number beyond the largest double.
  bool overflow = false;
};

inline PointFileReading ReadPointFile(std::string_view bytes) {
  PointFileReading reading;
  const std::vector<std::string> lines = TextRecords(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    std::replace(line.begin(), line.end(), '\t', ' ');
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    std::string_view rest = line;
    NextField(rest);  // the point number
    bool good = true;
    for (int k = 1; k <= 4 && good; ++k) {
      const std::string_view field = NextField(rest);
      if (field.empty()) {
        good = false;
      } else if (k == 1) {
        good = ReferenceIntChecked(field).has_value();
      } else {
        const FloatReading r = ReferenceFloat(field);
        good = r.number && !r.overflow;
        reading.overflow = r.overflow;
      }
    }
    if (!good) {
      reading.badLine = i + 1;
      return reading;
    }
    reading.records.push_back(line);
  }
  return reading;
}

/// The point number of a record of `PointFileReading::records`: its first
/// field.
inline std::string_view PointNumberOf(std::string_view record) { return NextField(record); }

}  // namespace fuzzcheck
