#include "points/pointfiles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "base/fpcheck.h"
#include "base/texts.h"
#include "points/pointstexts.h"
#include "points/recordfile.h"
#include "text/numformat.h"

namespace orthavion {

namespace {

constexpr std::string_view kListing = "%-14s %5d %12.3f %12.3f %12.3f";

/// The repeated point numbers that a note names; it counts the others.
constexpr std::size_t kShownNumbers = 10;

/// A point file opened for reading, its name and the column titles in the
/// protocol.
class PointFile : public RecordFile {
public:
  /// Opens the file, then appends "<role>: " with the file name and the
  /// column titles to the protocol.
  PointFile(Protocol& protocol, const std::string& fileName, std::string_view role)
      : RecordFile(fileName, role, kPointFields) {
    protocol.Add(texts::Joined({role, ": ", ShownName()}));
    protocol.Add(kPointHeader);
  }

  /// Takes the five fields off the line last read, which holds a record;
  /// text after Z is ignored.
  void TakeFields(PointRecord& r) {
    std::string_view rest = Fields();
    TakePointRecord(*this, rest, r);
  }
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
      if (shown_.size() < kShownNumbers) shown_.push_back(ShortenedText(nr));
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
  PointRecord r;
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
  PointRecord r;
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
