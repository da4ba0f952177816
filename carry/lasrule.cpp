#include "carry/lasrule.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/error.h"
#include "base/fpcheck.h"
#include "carry/byteorder.h"
#include "carry/carrytexts.h"

namespace orthavion {

namespace {

constexpr double kLeastInt32 = -2147483648.0, kGreatestInt32 = 2147483647.0;

}  // namespace

std::size_t LasPointRule::Rewrite(std::string_view record, bool, ByteBuffer& out,
                                  RecordTally& tally) const {
  Vec3 stored;
  for (int i = 0; i < 3; ++i)
    stored[i] = static_cast<double>(Load<std::int32_t>(record.data() + 4 * i)) * c_.scale[i] + c_.offset[i];
  const Vec3 carried = t_.Apply(stored[0], stored[1], stored[2]);
  CheckFp();

  const std::size_t used = c_.waveDirection == 0 ? 12 : c_.waveDirection + 12;
  char* p = out.Room(used);
  Vec3 written;
  for (int i = 0; i < 3; ++i) {
    const double steps = std::round((carried[i] - c_.newOffset[i]) / c_.scale[i]);
    if (!(steps >= kLeastInt32 && steps <= kGreatestInt32)) throw Error(texts::kLasOutOfRange);
    Store(p + 4 * i, static_cast<std::int32_t>(steps));
    written[i] = steps * c_.scale[i] + c_.newOffset[i];
  }
  if (c_.waveDirection != 0) {
    std::memcpy(p + 12, record.data() + 12, c_.waveDirection - 12);
    Vec3 d;
    for (int i = 0; i < 3; ++i) d[i] = Load<float>(record.data() + c_.waveDirection + 4 * i);
    for (int i = 0; i < 3; ++i)
      Store(p + c_.waveDirection + 4 * i,
            static_cast<float>((linear_[i][0] * d[0] + linear_[i][1] * d[1]) + linear_[i][2] * d[2]));
  }
  CheckFp();
  out.Commit(p + used);
  tally.bounds.Add(written);
  ++tally.rewritten;
  return used;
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
