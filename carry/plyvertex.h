#pragma once
// The vertices of a PLY file carried into the target system: x, y, z by
// the transformation, the normals nx, ny, nz by the inverse transpose of
// its linear part and brought back to their length; every other property
// kept. One rule for binary records, one for ascii lines.

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "carry/plyheader.h"
#include "carry/recordrule.h"
#include "transformation/transformation.h"

namespace orthavion {

/// Which properties of the vertex element are carried.
struct PlyVertexFields {
  std::array<std::size_t, 3> coordinate{};               ///< x, y, z
  std::optional<std::array<std::size_t, 3>> normal;      ///< nx, ny, nz (float or double)
  bool toDouble = false;  ///< x, y, z written as double
};

/// The fields of `vertex`. Throws `Error` for a vertex element with a list,
/// without x, y or z, or with x, y, z of an integer type.
PlyVertexFields FindPlyVertexFields(const PlyElement& vertex, bool toDouble);

/// The header line of a coordinate written as double: "property double <name>"
/// with the line end of `line`.
std::string PlyDoubleLine(const std::string& line, const std::string& name);

/// The normal `n` carried: the inverse transpose of the linear part applied
/// (the rows of R scaled by 1 / rowScale) and scaled back to the length of
/// `n`; a zero normal stays zero. Inline: the binary rule's pass over a run
/// of records inlines it.
inline Vec3 CarryNormal(const Transformation& t, const Vec3& n) {
  const double length = std::sqrt((n[0] * n[0] + n[1] * n[1]) + n[2] * n[2]);
  if (length == 0) return n;
  Vec3 v;
  for (int i = 0; i < 3; ++i)
    v[i] = ((t.R[i][0] * n[0] + t.R[i][1] * n[1]) + t.R[i][2] * n[2]) / t.rowScale[i];
  const double carried = std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]);
  for (double& value : v) value = value / carried * length;
  return v;
}

/// Counts, in `tally`, a record whose coordinates `c` a float holds no
/// closer than to 1 mm (one of them rounds by more than half a millimetre).
void CountCoarse(const Vec3& c, RecordTally& tally);

/// The rule of a binary vertex record (every property a scalar, in `order`).
class PlyBinaryVertexRule final : public RecordRule {
public:
  PlyBinaryVertexRule(const Transformation& t, const PlyElement& vertex, const PlyVertexFields& fields,
                      ByteOrder order);

  /// The bytes of a carried record.
  std::size_t OutBytes() const { return outBytes_; }

  std::size_t Rewrite(std::string_view record, bool whole, ByteBuffer& out,
                      RecordTally& tally) const override;

  /// Carries a run of records in one pass, the floating-point flags checked
  /// once for it; bytes, tally and errors as `Rewrite` record by record.
  void RewriteFixed(std::string_view records, std::size_t recordBytes, ByteBuffer& out,
                    RecordTally& tally) const override;

private:
  /// Where a carried value is read and written [byte], and its types.
  struct Place {
    std::size_t from = 0, to = 0;
    PlyType in = PlyType::Float32, out = PlyType::Float32;
  };
  /// A run of properties copied as they are.
  struct Kept {
    std::size_t from, to, bytes;
  };

  /// Reads x, y, z into `c` and the normal (zero without one) into `n`.
  void LoadVertex(const char* record, Vec3& c, Vec3& n) const;
  /// Writes the carried coordinates and normal into the record at `out`.
  void StoreVertex(char* out, const Vec3& carried, const Vec3& normal) const;
  /// Copies the properties that are kept into the record at `out`.
  void CopyKept(const char* record, char* out) const;

  Transformation t_;
  std::array<Place, 3> coordinate_{}, normal_{};
  bool normals_ = false;
  std::vector<Kept> kept_;
  ByteOrder order_;
  std::size_t outBytes_ = 0;
  bool floatCoordinates_ = false;
};

/// The rule of an ascii vertex line (with its line end, whose bytes it
/// leaves to the caller): the fields of x, y, z and the normals written
/// with six decimals ("%.6f"), every other byte kept. Throws `Error` for a
/// line with fewer fields than properties, a carried field that is no
/// number, and the start of a line too long to be read whole.
class PlyAsciiVertexRule final : public RecordRule {
public:
  PlyAsciiVertexRule(const Transformation& t, const PlyElement& vertex, const PlyVertexFields& fields);

  std::size_t Rewrite(std::string_view line, bool whole, ByteBuffer& out,
                      RecordTally& tally) const override;

private:
  Transformation t_;
  PlyVertexFields fields_;
  std::size_t properties_;
  std::vector<int> role_;  // per property, as in `PlyBinaryVertexRule::Piece`
  bool floatCoordinates_ = false;
};

}  // namespace orthavion
