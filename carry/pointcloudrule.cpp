#include "carry/pointcloudrule.h"

#include "carry/coordinatefields.h"
#include "text/tokenizer.h"

namespace orthavion {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// True for a line that a reader would take for a point although it is not
/// carried: its first blank-separated field is a number (decimal point or
/// comma) and more fields follow ("1,5 2,5 3,5" with blanks, "1.0 2.0").
/// A lone number, such as the point count of a .pts file, is not.
bool LooksLikePoint(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  const std::size_t begin = i;
  while (i < line.size() && !IsBlank(line[i])) ++i;
  const std::string_view first = line.substr(begin, i - begin);
  const std::size_t delimiter = first.find_first_of(";,");
  const bool split = delimiter != std::string_view::npos && MatchNumberField(first.substr(0, delimiter), '.').valid;
  if (split) return true;  // "1.0,2.0" or "1;2": a number before a delimiter
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i < line.size() && MatchNumberField(first, FieldSeparator(first)).valid;
}

/// Counts `line`, copied as it is, in `tally` when it looks like a point.
std::size_t Copied(std::string_view line, RecordTally& tally) {
  if (LooksLikePoint(line) && tally.copiedNumbers++ == 0) tally.firstCopiedNumbers = tally.records;
  return 0;
}

}  // namespace

std::size_t PointCloudRule::Rewrite(std::string_view line, bool whole, ByteBuffer& out,
                                    RecordTally& tally) const {
  // The delimiter depends on the whole line; a line longer than a block is
  // judged when it is whole.
  if (!whole) return kNeedMore;
  const char delimiter = line.find(';') != std::string_view::npos   ? ';'
                         : line.find(',') != std::string_view::npos ? ','
                                                                    : ' ';
  CoordinateFields f;
  std::size_t i = 0;
  for (int k = 0; k < 3; ++k) {
    if (delimiter == ' ') {
      while (i < line.size() && IsBlank(line[i])) ++i;
      f.begin[k] = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      f.end[k] = i;
    } else {
      if (k > 0) {
        if (i == line.size()) return Copied(line, tally);  // too few fields
        ++i;                             // the delimiter
      }
      std::size_t fieldEnd = line.find(delimiter, i);
      if (fieldEnd == std::string_view::npos) fieldEnd = line.size();
      while (i < fieldEnd && IsBlank(line[i])) ++i;
      f.begin[k] = i;
      std::size_t e = fieldEnd;
      while (e > i && IsBlank(line[e - 1])) --e;
      f.end[k] = e;
      i = fieldEnd;
    }
    const std::string_view field = line.substr(f.begin[k], f.end[k] - f.begin[k]);
    // Commas and blanks delimit fields in decimal-point numbers; only with
    // semicolons may a number carry a decimal comma.
    f.separator[k] = delimiter == ';' ? FieldSeparator(field) : '.';
    f.form[k] = MatchNumberField(field, f.separator[k]);
    if (!f.form[k].valid) return Copied(line, tally);
  }
  return RewriteCoordinates(line, f, t_, out, tally);
}

}  // namespace orthavion
