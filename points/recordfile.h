#pragma once
// A text file of point records read one line at a time under the point
// files' rules: the fields separated by blanks or tabs, a line that is empty
// or holds only blanks and tabs no record, a line with a byte of 0x80 or
// above decoded from Windows-1252, numbers in the tokenizer's forms. The
// point files and the readers of the a-priori deviations share it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"
#include "points/pointstexts.h"
#include "text/codepage.h"
#include "text/fileerror.h"
#include "text/textfile.h"
#include "text/tokenizer.h"

namespace orthavion {

/// The names of a record's fields in file order ("PNR", "NIV", "X", ...),
/// as the error of a line that ends too early names the missing ones.
using FieldNames = std::span<const std::string_view>;

/// The fields of a point file's record, and of one that carries the
/// coordinates' a-priori deviations after them.
inline constexpr std::string_view kPointFields[] = {"PNR", "NIV", "X", "Y", "Z"};
inline constexpr std::string_view kPointFieldsWithDeviations[] = {"PNR", "NIV", "X", "Y",
                                                                  "Z",   "sX",  "sY", "sZ"};

/// `text` (valid UTF-8) as an error or a note quotes it: at most 40
/// characters (a longer one is cut and ends with "…"), each control
/// character (a NUL would end the text where it is shown) as U+FFFD.
std::string ShortenedText(std::string_view text);

/// One record of a point file, with its fields taken off in file order.
struct PointRecord {
  std::string NR;
  std::int32_t NIV = 0;
  double X = 0.0, Y = 0.0, Z = 0.0;
};

/// A file of records opened for reading. Every error of a record's content
/// names the line (from 1, every line of the file counted) and the file.
class RecordFile {
public:
  /// Opens `fileName`, whose records hold the fields `fields`. An error of
  /// the file itself (opening or reading it) names it on a second line, by
  /// `role` when it has no name (`ConcerningFile`).
  RecordFile(const std::string& fileName, std::string_view role, FieldNames fields);

  /// The file name as the protocol and the errors show it.
  const std::string& ShownName() const { return shownName_; }
  /// The number of the line last read, from 1.
  long long Line() const { return line_; }
  /// The name of the record's field number `index` (0 the point number).
  std::string_view FieldName(int index) const { return fields_[static_cast<std::size_t>(index)]; }

  /// Reads the next line; false when the file has none left.
  bool ReadLine() {
    if (NamingFile(fileName_, role_, [this] { return file_.AtEnd(); })) return false;
    NamingFile(fileName_, role_, [this] { file_.ReadLine(raw_); });
    ++line_;
    return true;
  }

  /// True when the line last read holds a record. A tab separates fields
  /// as a blank does, so the tabs become blanks here, before the tokenizer
  /// (which separates at blanks only) takes the fields.
  bool HoldsRecord() {
    std::replace(raw_.begin(), raw_.end(), '\t', ' ');
    return raw_.find_first_not_of(' ') != std::string::npos;
  }

  /// The fields of the line last read (which holds a record) as UTF-8 text,
  /// valid until the next line is read.
  std::string_view Fields() {
    const bool ansi = std::any_of(raw_.begin(), raw_.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!ansi) return raw_;
    decoded_ = DecodeAnsi(raw_);
    return decoded_;
  }

  /// Takes the next field off `rest`, the record's field number `index`
  /// (0 the point number); a missing one: `Error` naming it and the fields
  /// after it.
  std::string_view Field(std::string_view& rest, int index) const {
    const std::string_view field = TakeField(rest);
    if (field.empty()) throw Error(texts::MissingFieldsText(line_, shownName_, fields_, index));
    return field;
  }

  /// The next field as an integer (`GetIntChecked`); one that is none:
  /// `Error` quoting it.
  std::int32_t Integer(std::string_view& rest, int index) const {
    const std::string_view field = Field(rest, index);
    if (const std::optional<std::int32_t> value = ParseIntFieldChecked(field)) return *value;
    throw Error(texts::NotAnIntegerText(line_, shownName_, ShortenedText(field)));
  }

  /// The next field as a number; sets the decimal separator and throws
  /// "Gleitkommaüberlauf" as `GetFloat` does. One that is no number:
  /// `Error` quoting it.
  double Number(std::string_view& rest, int index) const {
    const std::string_view field = Field(rest, index);
    if (const std::optional<double> value = ParseFloatFieldChecked(field)) return *value;
    throw Error(texts::NotANumberText(line_, shownName_, ShortenedText(field)));
  }

private:
  std::string fileName_;
  std::string_view role_;
  FieldNames fields_;
  TextFileReader file_;
  std::string shownName_;
  std::string raw_, decoded_;
  long long line_ = 0;
};

/// Takes "PNR NIV X Y Z" off the front of `rest`, the fields of the line
/// last read from `file`; what follows Z stays in `rest`.
inline void TakePointRecord(const RecordFile& file, std::string_view& rest, PointRecord& r) {
  r.NR.assign(TakeField(rest));
  r.NIV = file.Integer(rest, 1);
  r.X = file.Number(rest, 2);
  r.Y = file.Number(rest, 3);
  r.Z = file.Number(rest, 4);
}

}  // namespace orthavion
