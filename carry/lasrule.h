#pragma once
#include "carry/recordrule.h"
#include "transformation/transformation.h"

namespace orthavion {

/// How a LAS file's point records are carried: X, Y, Z (32-bit integers at
/// bytes 0, 4 and 8) read as record · scale + offset, carried by the
/// transformation and stored again as the nearest multiple of the same
/// scale from the new offset; the wave packet's direction X(t), Y(t), Z(t)
/// (32-bit floats) carried by the transformation's linear part; every other
/// byte kept.
struct LasCoordinates {
  Vec3 scale{};      ///< [m]
  Vec3 offset{};     ///< the file's [m]
  Vec3 newOffset{};  ///< the carried file's, a multiple of the scale [m]
  std::size_t waveDirection = 0;  ///< where X(t) lies [byte], 0: no wave packet
};

/// The rule of a LAS file's point records. The tally's bounds take every
/// written coordinate (integer · scale + new offset).
///
/// Throws `Error` "Koordinate passt nicht in die 32-Bit-Ganzzahlen der
/// LAS-Datei ..." for a carried coordinate that the new offset and the
/// scale cannot reach, and the floating-point errors of the arithmetic.
class LasPointRule final : public RecordRule {
public:
  LasPointRule(const Transformation& transformation, const LasCoordinates& coordinates)
      : t_(transformation), linear_(transformation.Affine().A), c_(coordinates) {}

  std::size_t Rewrite(std::string_view record, bool whole, ByteBuffer& out,
                      RecordTally& tally) const override;

  /// Carries a run of records in one pass, the floating-point flags checked
  /// once for it; bytes, tally and errors as `Rewrite` record by record.
  void RewriteFixed(std::string_view records, std::size_t recordBytes, ByteBuffer& out,
                    RecordTally& tally) const override;

private:
  /// The coordinates of the record at `record` carried [m].
  Vec3 Carried(const char* record) const;
  /// Stores the integers of `carried` at `out` (bytes 0 to 11) and sets
  /// `written` to the coordinates they stand for [m]; false (bytes and
  /// `written` then unusable) when one does not fit 32 bits.
  bool StoreCarried(const Vec3& carried, char* out, Vec3& written) const;
  /// Stores the wave packet's direction of the record at `record`, carried,
  /// at the same place of `out`.
  void StoreWaveDirection(const char* record, char* out) const;

  Transformation t_;
  Mat3 linear_;
  LasCoordinates c_;
};

/// The new offset for points that lie in the box `least`–`greatest` of the
/// start system: the centre of the box around the 8 carried corners,
/// rounded to a multiple of `scale` per axis [m]. Raises the floating-point
/// flags of an overflow; checking them is the caller's.
Vec3 LasCarriedOffset(const Transformation& t, const Vec3& least, const Vec3& greatest,
                      const Vec3& scale);

}  // namespace orthavion
