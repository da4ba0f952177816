/*
 * LasPointRule turns a record's integer X, Y, Z into metres, transforms them and stores the
 * nearest integers again from the new offset, carrying any wave packet direction by the linear
 * part alone. Rewrite does this for one record, and RewriteFixed does it for a run of records of
 * equal size. LasCarriedOffset chooses the new offset from the carried bounds.
 */
#include "carry/lasrule.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/error.h"
#include "base/fpcheck.h"
#include "carry/bounds.h"
#include "carry/byteorder.h"
#include "carry/carrytexts.h"
#include "carry/roundint32.h"

namespace orthavion {

inline Vec3 LasPointRule::Carried(const char* record) const {
  Vec3 stored;
  for (int i = 0; i < 3; ++i)
    stored[i] = static_cast<double>(Load<std::int32_t>(record + 4 * i)) * c_.scale[i] + c_.offset[i];
  return t_.Apply(stored[0], stored[1], stored[2]);
}

inline bool LasPointRule::StoreCarried(const Vec3& carried, char* out, Vec3& written) const {
  bool fits = true;
  for (int i = 0; i < 3; ++i) {
    // Example: carried 500123.456, new offset 500000, scale 0.001: 123456 steps, written as
    // 500123.456.
    const RoundedInt32 steps = RoundToInt32((carried[i] - c_.newOffset[i]) / c_.scale[i]);
    fits &= steps.fits;
    Store(out + 4 * i, steps.value);
    written[i] = steps.rounded * c_.scale[i] + c_.newOffset[i];
  }
  return fits;
}

inline void LasPointRule::StoreWaveDirection(const char* record, char* out) const {
  Vec3 d;
  // A direction takes no translation, so only the linear part applies.
  for (int i = 0; i < 3; ++i) d[i] = Load<float>(record + c_.waveDirection + 4 * i);
  for (int i = 0; i < 3; ++i)
    Store(out + c_.waveDirection + 4 * i,
          static_cast<float>((linear_[i][0] * d[0] + linear_[i][1] * d[1]) + linear_[i][2] * d[2]));
}

std::size_t LasPointRule::Rewrite(std::string_view record, bool, ByteBuffer& out,
                                  RecordTally& tally) const {
  const Vec3 carried = Carried(record.data());
  CheckFp();

  // Only the first `used` bytes are written, and their count is returned: 12, or up to the end of
  // Z(t).
  const std::size_t used = c_.waveDirection == 0 ? 12 : c_.waveDirection + 12;
  char* p = out.Room(used);
  Vec3 written;
  if (!StoreCarried(carried, p, written)) throw Error(texts::kLasOutOfRange);
  if (c_.waveDirection != 0) {
    // Bytes between Z and X(t) are copied unchanged.
    std::memcpy(p + 12, record.data() + 12, c_.waveDirection - 12);
    StoreWaveDirection(record.data(), p);
  }
  CheckFp();
  // Committed only after both checks pass, so a failing record leaves nothing in `out`.
  out.Commit(p + used);
  tally.bounds.Add(written);
  ++tally.rewritten;
  return used;
}

void LasPointRule::RewriteFixed(std::string_view records, std::size_t recordBytes, ByteBuffer& out,
                                RecordTally& tally) const {
  RewriteInOnePass(records, recordBytes, out, tally, [&] {
    // Every byte copied, then the carried ones written over the copies.
    char* p = out.Room(records.size());
    std::memcpy(p, records.data(), records.size());
    bool fits = true;
    Bounds bounds;
    for (std::size_t at = 0; at < records.size(); at += recordBytes) {
      Vec3 written;
      // StoreCarried runs before && so that every record is stored even after one has failed; the
      // result goes to RewriteInOnePass.
      fits = StoreCarried(Carried(records.data() + at), p + at, written) && fits;
      if (c_.waveDirection != 0) StoreWaveDirection(records.data() + at, p + at);
      bounds.Add(written);
    }
    out.Commit(p + records.size());
    const auto n = static_cast<std::int64_t>(records.size() / recordBytes);
    tally.records += n;
    tally.rewritten += n;
    // The least and greatest values are those the records would leave one
    // by one: of equal ones (0 and -0) the first stays either way.
    tally.bounds.Add(bounds);
    return fits;
  });
}

Vec3 LasCarriedOffset(const Transformation& t, const Vec3& least, const Vec3& greatest,
                      const Vec3& scale) {
  Bounds box;
  for (int corner = 0; corner < 8; ++corner)
    box.Add(t.Apply((corner & 1) ? greatest[0] : least[0], (corner & 2) ? greatest[1] : least[1],
                    (corner & 4) ? greatest[2] : least[2]));
  Vec3 offset;
  for (int i = 0; i < 3; ++i)
    offset[i] = std::round((box.least[i] + box.greatest[i]) / 2 / scale[i]) * scale[i];
  return offset;
}

}  // namespace orthavion
