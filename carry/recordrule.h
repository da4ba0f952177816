#pragma once
#include <cfenv>
#include <cstddef>
#include <string_view>

#include "base/fpcheck.h"
#include "carry/bytebuffer.h"
#include "carry/recordtally.h"

namespace orthavion {

/// A rule that rewrites the records of a file, one record at a time: it
/// writes the rewritten start of a record, and the rest of the record
/// follows byte for byte. The pipeline calls one rule from several threads
/// at once, so a rule keeps no state of its own and touches nothing
/// process-wide: what a record leaves behind goes into the tally of its
/// block.
class RecordRule {
public:
  /// Returned by `Rewrite` for the start of a line that is too short to
  /// decide on.
  static constexpr std::size_t kNeedMore = static_cast<std::size_t>(-1);

  virtual ~RecordRule() = default;

  /// Appends the rewritten start of `record` (a text line without its line
  /// end and with every CR removed, or a fixed-size record's bytes) to `out`
  /// and returns how many bytes of `record` it stands for; the caller copies
  /// the rest of the record after it (0: the record is copied unchanged).
  /// `whole` is false when `record` is only the start of a line longer than
  /// a block: then `kNeedMore` (with nothing appended) asks for a longer
  /// start, which comes, at the latest, as the whole line. Throws `Error`,
  /// the floating-point errors from the calling thread's flags, which its
  /// caller clears before the first record.
  virtual std::size_t Rewrite(std::string_view record, bool whole, ByteBuffer& out,
                              RecordTally& tally) const = 0;

  /// Appends the fixed-size records `records` (a whole number of records of
  /// `recordBytes` bytes each) rewritten to `out`, each counted in
  /// `tally.records` before it is rewritten: the bytes, tally and errors of
  /// `Rewrite` called for each record, with the rest of each copied after
  /// its start. An error ends the records at the record that has it, that
  /// record counted. This one calls `Rewrite` record by record; a rule
  /// whose records are all rewritten alike may carry them in one pass
  /// (`RewriteInOnePass`).
  virtual void RewriteFixed(std::string_view records, std::size_t recordBytes, ByteBuffer& out,
                            RecordTally& tally) const;

protected:
  /// For a rule's `RewriteFixed`: `pass`() appends the records rewritten to
  /// `out` and counts them in `tally` without looking at the floating-point
  /// flags, and returns false when a record cannot be rewritten. Then, or
  /// when a flag that counts is raised after it, `out`, `tally` and the
  /// flags are set back and the records are rewritten again one by one
  /// (`RecordRule::RewriteFixed`), which ends at the record that has the
  /// error with the error `Rewrite` reports. So the pass must write what `Rewrite` writes
  /// for every record that `Rewrite` accepts, and may be wrong only where
  /// it returns false or raises a flag.
  template <typename Pass>
  void RewriteInOnePass(std::string_view records, std::size_t recordBytes, ByteBuffer& out,
                        RecordTally& tally, const Pass& pass) const {
    const std::size_t size = out.size();
    const RecordTally before = tally;
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    if (pass() && !FpErrorRaised()) return;
    out.Truncate(size);
    tally = before;
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    RecordRule::RewriteFixed(records, recordBytes, out, tally);
  }
};

}  // namespace orthavion
