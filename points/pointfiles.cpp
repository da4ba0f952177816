#include "points/pointfiles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "base/fpcheck.h"
#include "base/texts.h"
#include "points/pointstexts.h"
#include "text/codepage.h"
#include "text/fileerror.h"
#include "text/numformat.h"
#include "text/textfile.h"
#include "text/tokenizer.h"

namespace orthavion {

namespace {

constexpr std::string_view kListing = "%-14s %5d %12.3f %12.3f %12.3f";

/// The characters of a field or point number that an error or a note
/// quotes; a longer one is cut there and ends with "…".
constexpr std::size_t kShownCharacters = 40;

/// The repeated point numbers that a note names; it counts the others.
constexpr std::size_t kShownNumbers = 10;

/// `text` (valid UTF-8) as an error or a note quotes it: at most
/// `kShownCharacters` characters, each control character (a NUL would end
/// the text where it is shown) as U+FFFD.
std::string Shortened(std::string_view text) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (characters++ == kShownCharacters) return shown + "…";
    char32_t cp = 0;
    const std::size_t length = std::max<std::size_t>(DecodeUtf8At(text, i, cp), 1);
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
      shown += "\uFFFD";
    else
      shown.append(text.substr(i, length));
    i += length;
  }
  return shown;
}

/// One record of a point file, with its fields taken off in file order.
struct Record {
  std::string NR;
  std::int32_t NIV = 0;
  double X = 0.0, Y = 0.0, Z = 0.0;
};

/// A point file opened for reading, one line at a time. A line that is
/// empty or holds only blanks and tabs is no record; every other line must
/// hold "PNR NIV X Y Z", separated by blanks or tabs (text after Z is
/// ignored), or the run ends with an error that names the file, the line
/// and the field.
class PointFile {
public:
  /// Opens the file, then appends "<role>: " with the file name and the
  /// column titles to the protocol. An error of the file itself (opening or
  /// reading it) names it on a second line, by `role` when it has no name.
  PointFile(Protocol& protocol, const std::string& fileName, std::string_view role)
      : fileName_(fileName),
        role_(role),
        file_(NamingFile(fileName, role, [&fileName] { return OpenTextFile(fileName); })),
        shownName_(FileNameText(fileName)) {
    protocol.Add(texts::Joined({role, ": ", shownName_}));
    protocol.Add(kPointHeader);
  }

  /// The file name as the protocol and the errors show it.
  const std::string& ShownName() const { return shownName_; }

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

  /// Takes the five fields off the line last read, which holds a record.
  void TakeFields(Record& r) {
    const bool ansi = std::any_of(raw_.begin(), raw_.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (ansi) decoded_ = DecodeAnsi(raw_);
    std::string_view rest = ansi ? std::string_view(decoded_) : std::string_view(raw_);
    r.NR.assign(TakeField(rest));
    r.NIV = Integer(rest);
    r.X = Number(rest, 2);
    r.Y = Number(rest, 3);
    r.Z = Number(rest, 4);
  }

private:
  /// The next field, the record's field number `index` (1 NIV ... 4 Z).
  std::string_view Field(std::string_view& rest, int index) const {
    const std::string_view field = TakeField(rest);
    if (field.empty()) throw Error(texts::MissingFieldsText(line_, shownName_, index));
    return field;
  }

  std::int32_t Integer(std::string_view& rest) const {
    const std::string_view field = Field(rest, 1);
    if (const std::optional<std::int32_t> value = ParseIntFieldChecked(field)) return *value;
    throw Error(texts::NotAnIntegerText(line_, shownName_, Shortened(field)));
  }

  /// Sets the decimal separator and throws "Gleitkommaüberlauf" as
  /// `GetFloat` does.
  double Number(std::string_view& rest, int index) const {
    const std::string_view field = Field(rest, index);
    if (const std::optional<double> value = ParseFloatFieldChecked(field)) return *value;
    throw Error(texts::NotANumberText(line_, shownName_, Shortened(field)));
  }

  std::string fileName_;
  std::string_view role_;
  TextFileReader file_;
  std::string shownName_;
  std::string raw_, decoded_;
  long long line_ = 0;  // the number of the line last read, from 1
};

/// The point numbers that occur more than once in one file.
class RepeatedNumbers {
public:
  /// Counts one occurrence of the table entry `entry`, whose point number
  /// is `nr`.
  void Occurred(std::int32_t entry, std::string_view nr) {
    const auto i = static_cast<std::size_t>(entry);
    if (i >= times_.size()) times_.resize(i + 1);
    if (times_[i] == 2) return;
    if (++times_[i] == 2) {
      ++count_;
      if (shown_.size() < kShownNumbers) shown_.push_back(Shortened(nr));
    }
  }

  /// Appends the note on the file `shownName` to `notes` when a number
  /// occurred more than once.
  void AddNote(std::vector<std::string>& notes, std::string_view shownName) const {
    if (count_ > 0) notes.push_back(texts::RepeatedNumbersText(shownName, shown_, count_));
  }

private:
  std::vector<std::uint8_t> times_;  // per entry: 0, 1, or 2 for more than once
  std::vector<std::string> shown_;
  long long count_ = 0;
};

void AddListing(Protocol& protocol, std::string& line, const std::string& nr, std::int32_t niv,
                double x, double y, double z) {
  line.clear();
  AppendFormat(line, kListing, {nr, niv, x, y, z});
  protocol.Add(line);
}

}  // namespace

void LiesStartsystem(RunState& state, const std::string& fileName) {
  state.pointFileNotes.clear();
  PointFile file(state.protocol, fileName, texts::kRoleStartFile);
  state.P.ResetToCentroid();
  RepeatedNumbers repeated;
  Record r;
  std::string line;
  while (file.ReadLine()) {
    if (!file.HoldsRecord()) continue;
    file.TakeFields(r);
    const std::int32_t i = state.P.SuchPunkt(r.NR);
    repeated.Occurred(i, r.NR);
    TPunktTyp& p = state.P[i];
    p.NR = r.NR;
    p.NIV = r.NIV;
    p.XS = r.X;
    p.YS = r.Y;
    p.ZS = r.Z;
    p.Passpunkt = false;
    p.IstStartsystem = true;
    AddListing(state.protocol, line, r.NR, r.NIV, r.X, r.Y, r.Z);
  }
  repeated.AddNote(state.pointFileNotes, file.ShownName());
}

void LiesZielsystem(RunState& state, const std::string& fileName,
                    const ProcessEvents& processEvents) {
  PointFile file(state.protocol, fileName, texts::kRoleTargetFile);
  RepeatedNumbers repeated;
  Record r;
  std::string line;
  while (file.ReadLine()) {
    if (processEvents) {
      FpFlagsKept keep;  // the window's own arithmetic is not the run's
      processEvents();
    }
    if (!file.HoldsRecord()) continue;
    file.TakeFields(r);
    const std::int32_t i = state.P.SuchPunkt(r.NR);
    repeated.Occurred(i, r.NR);
    TPunktTyp& p = state.P[i];
    p.NR = r.NR;
    p.NIV = r.NIV;
    p.XZ = r.X;
    p.YZ = r.Y;
    p.ZZ = r.Z;
    if (p.IstStartsystem) {
      p.Passpunkt = true;
      AddListing(state.protocol, line, r.NR, p.NIV, r.X, r.Y, r.Z);
    }
  }
  repeated.AddNote(state.pointFileNotes, file.ShownName());
}

}  // namespace orthavion
