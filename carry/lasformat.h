#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "carry/lascrs.h"
#include "carry/lasheader.h"
#include "carry/lasrule.h"
#include "carry/recordformat.h"

namespace orthavion {

/// A LAS file (1.0 to 1.4, point formats 0 to 10, uncompressed) carried
/// into the target system: its header, with the new offset, the point
/// offset, the number of VLRs and, at the end, the bounds of the written
/// points; the VLRs and EVLRs byte for byte except those of the coordinate
/// system, which describe the start system (`crs`, when given, takes their
/// place); the padding before the points; the point records through
/// `LasPointRule`; what follows them (waveform data, EVLRs) byte for byte.
///
/// Throws `Error` with the texts of `ReadLasHeader` and for VLRs, points or
/// EVLRs that the file does not hold as its header says.
class LasFormat final : public RecordFormat {
public:
  LasFormat(const Transformation& transformation, const LasCrs* crs)
      : t_(transformation), crs_(crs) {}

  RecordLayout Begin(BlockReader& in, ReplacingFile& out) override;
  const RecordRule& Rule() const override { return *rule_; }
  void End(const RecordTally& total, ReplacingFile& out) override;

private:
  /// Copies the EVLRs of a 1.4 file, leaving out those of the coordinate
  /// system, and what follows them.
  void CopyEvlrs(ReplacingFile& out);

  Transformation t_;
  const LasCrs* crs_;
  BlockReader* in_ = nullptr;
  LasHeader header_;
  std::string written_;  // the carried header
  std::optional<LasPointRule> rule_;
  std::int64_t vlrGrowth_ = 0;        // how much the VLRs grew [bytes]
  std::uint64_t droppedBeforeWave_ = 0;  // bytes of EVLRs left out before the waveform data
  std::uint32_t keptEvlrs_ = 0;
};

/// Reads the header of the open LAS file `fd` with positioned reads and
/// checks it against the file's size; returns its number of points. Throws
/// `Error` with the texts of `ReadLasHeader`, and when the points begin
/// behind the end of the file, fewer than the header's count fit in it or
/// an EVLR reaches past its end.
std::int64_t CountLasPoints(int fd);

}  // namespace orthavion
