/*
 * Default fixed-size carrying: each record is counted, then handed whole to Rewrite, one at a
 * time.
 */
#include "carry/recordrule.h"

namespace orthavion {

void RecordRule::RewriteFixed(std::string_view records, std::size_t recordBytes, ByteBuffer& out,
                              RecordTally& tally) const {
  for (std::size_t from = 0; from < records.size(); from += recordBytes) {
    const std::string_view record = records.substr(from, recordBytes);
    // Counted before Rewrite, so a record whose Rewrite throws is already in the tally.
    ++tally.records;
    out.Append(record.substr(Rewrite(record, true, out, tally)));
  }
}

}  // namespace orthavion
