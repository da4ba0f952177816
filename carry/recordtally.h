#pragma once
#include <cstdint>

#include "carry/bounds.h"

namespace orthavion {

/// What the records of one block leave behind that reading the file record
/// by record would have left: the blocks' tallies are merged in file order,
/// so the merge of all of them is what the sequential reading leaves.
struct RecordTally {
  std::int64_t records = 0;    ///< records read (counted by the pipeline)
  std::int64_t rewritten = 0;  ///< records the rule rewrote (vertices, points)
  /// The decimal separator that the last number read chose (0 while none
  /// was read), which the sequential reading leaves process-wide.
  char separator = 0;
  Bounds bounds;  ///< of the carried points, for a header that holds them
  /// Records that look like points (they begin with a number) but were
  /// copied as they are, and the first of them (its record number, from 1).
  std::int64_t copiedNumbers = 0;
  std::int64_t firstCopiedNumbers = 0;
  /// Records whose carried coordinates a float holds no closer than to
  /// 1 mm, and the first of them (its record number, from 1).
  std::int64_t coarse = 0;
  std::int64_t firstCoarse = 0;

  /// Merges the tally of the block that follows this one in the file.
  void Merge(const RecordTally& next) {
    if (copiedNumbers == 0 && next.copiedNumbers != 0)
      firstCopiedNumbers = records + next.firstCopiedNumbers;
    copiedNumbers += next.copiedNumbers;
    if (coarse == 0 && next.coarse != 0) firstCoarse = records + next.firstCoarse;
    coarse += next.coarse;
    records += next.records;
    rewritten += next.rewritten;
    if (next.separator != 0) separator = next.separator;
    bounds.Add(next.bounds);
  }
};

}  // namespace orthavion
