/*
 * Rewrites PLY vertices. FindPlyVertexFields finds x, y, z, and the normals nx, ny, nz when all
 * three are float types. The binary rule works out once where each property lies in the input and
 * output record; the ascii rule replaces the number fields of a line and leaves the text between
 * them. Both carry coordinates and normals with the transformation, check for floating-point
 * faults, and count coordinates that float storage rounds by more than half a millimetre.
 */
#include "carry/plyvertex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/error.h"
#include "base/fpcheck.h"
#include "carry/carrytexts.h"
#include "text/coordinateformat.h"
#include "text/tokenizer.h"

namespace orthavion {

namespace {

constexpr std::string_view kCoordinateNames[] = {"x", "y", "z"};
constexpr std::string_view kNormalNames[] = {"nx", "ny", "nz"};
// Half a millimetre [m]: a float that rounds a coordinate by more does not
// hold it to 1 mm.
constexpr double kHalfMillimetre = 0.0005;

double LoadValue(const char* p, PlyType type, ByteOrder order) {
  // Only Float32 and Float64 reach here, because coordinates and carried normals are required to
  // be float types.
  return type == PlyType::Float64 ? Load<double>(p, order) : static_cast<double>(Load<float>(p, order));
}

void StoreValue(char* p, double value, PlyType type, ByteOrder order) {
  if (type == PlyType::Float64) {
    Store(p, value, order);
  } else {
    Store(p, static_cast<float>(value), order);
  }
}

/// The roles of the properties of `vertex` (see `Piece`).
std::vector<int> Roles(const PlyElement& vertex, const PlyVertexFields& f) {
  // -1 marks a property that is copied; 0 to 2 stand for x, y, z and 3 to 5 for nx, ny, nz.
  std::vector<int> roles(vertex.properties.size(), -1);
  for (int k = 0; k < 3; ++k) {
    roles[f.coordinate[k]] = k;
    if (f.normal) roles[(*f.normal)[k]] = 3 + k;
  }
  return roles;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

PlyVertexFields FindPlyVertexFields(const PlyElement& vertex, bool toDouble) {
  PlyVertexFields f;
  f.toDouble = toDouble;
  // A vertex element with any list property is refused, so every binary vertex record has a fixed
  // size.
  for (const PlyProperty& p : vertex.properties)
    if (p.list) throw Error(texts::kPlyVertexList);
  std::array<std::size_t, 3> normal{};
  bool normals = true;
  for (int k = 0; k < 3; ++k) {
    const std::optional<std::size_t> c = FindPlyProperty(vertex, kCoordinateNames[k]);
    if (!c) throw Error(texts::kPlyNoCoordinates);
    if (!IsPlyFloat(vertex.properties[*c].type)) throw Error(texts::kPlyCoordinateType);
    f.coordinate[k] = *c;
    const std::optional<std::size_t> n = FindPlyProperty(vertex, kNormalNames[k]);
    // Normals are carried only if all three exist and are float or double; otherwise none is
    // carried, and the ones present are copied unchanged.
    normals = normals && n && IsPlyFloat(vertex.properties[*n].type);
    if (n) normal[k] = *n;
  }
  if (normals) f.normal = normal;
  return f;
}

std::string PlyDoubleLine(const std::string& line, const std::string& name) {
  const std::size_t end = line.find_last_not_of("\r\n");
  // Keeps the line end as it was: "property float x\r\n" becomes "property double x\r\n".
  return "property double " + name + line.substr(end == std::string::npos ? 0 : end + 1);
}

void CountCoarse(const Vec3& c, RecordTally& tally) {
  for (const double value : c) {
    // Compares each value with its float rounding. Example: 5,000,000.3 becomes 5,000,000.5 as a
    // float, 0.2 m off, so the vertex counts as coarse.
    if (std::fabs(static_cast<double>(static_cast<float>(value)) - value) > kHalfMillimetre) {
      // A vertex is counted once, at its first coarse coordinate, and the running records count is
      // kept for the first coarse vertex.
      if (tally.coarse++ == 0) tally.firstCoarse = tally.records;
      return;
    }
  }
}

PlyBinaryVertexRule::PlyBinaryVertexRule(const Transformation& t, const PlyElement& vertex,
                                         const PlyVertexFields& fields, ByteOrder order)
    : t_(t), normals_(fields.normal.has_value()), order_(order) {
  const std::vector<int> roles = Roles(vertex, fields);
  std::size_t from = 0, to = 0;
  for (std::size_t i = 0; i < vertex.properties.size(); ++i) {
    const PlyType in = vertex.properties[i].type;
    const int role = roles[i];
    const bool coordinate = role >= 0 && role < 3;
    const PlyType out = coordinate && fields.toDouble ? PlyType::Float64 : in;
    // Only float output coordinates can lose precision, so only then is CountCoarse called.
    if (coordinate && out == PlyType::Float32) floatCoordinates_ = true;
    const std::size_t bytes = PlySize(in);
    if (role >= 0) {
      (coordinate ? coordinate_[role] : normal_[role - 3]) = {from, to, in, out};
    } else if (!kept_.empty() && kept_.back().from + kept_.back().bytes == from) {
      kept_.back().bytes += bytes;  // copied together with the one before
    } else {
      kept_.push_back({from, to, bytes});
    }
    from += bytes;
    to += PlySize(out);
  }
  outBytes_ = to;
}

inline void PlyBinaryVertexRule::LoadVertex(const char* record, Vec3& c, Vec3& n) const {
  for (int k = 0; k < 3; ++k) c[k] = LoadValue(record + coordinate_[k].from, coordinate_[k].in, order_);
  if (normals_)
    for (int k = 0; k < 3; ++k) n[k] = LoadValue(record + normal_[k].from, normal_[k].in, order_);
}

inline void PlyBinaryVertexRule::StoreVertex(char* out, const Vec3& carried, const Vec3& normal) const {
  for (int k = 0; k < 3; ++k) StoreValue(out + coordinate_[k].to, carried[k], coordinate_[k].out, order_);
  if (normals_)
    for (int k = 0; k < 3; ++k) StoreValue(out + normal_[k].to, normal[k], normal_[k].out, order_);
}

inline void PlyBinaryVertexRule::CopyKept(const char* record, char* out) const {
  for (const Kept& k : kept_) std::memcpy(out + k.to, record + k.from, k.bytes);
}

std::size_t PlyBinaryVertexRule::Rewrite(std::string_view record, bool, ByteBuffer& out,
                                         RecordTally& tally) const {
  // Zero-initialized so that n is defined when the vertex has no normals.
  Vec3 c{}, n{};
  LoadVertex(record.data(), c, n);
  const Vec3 carried = t_.Apply(c[0], c[1], c[2]);
  const Vec3 normal = CarryNormal(t_, n);
  CheckFp();
  // Room reserves outBytes_ bytes; Commit marks them as written once the kept bytes and carried
  // values are stored.
  char* w = out.Room(outBytes_);
  CopyKept(record.data(), w);
  StoreVertex(w, carried, normal);
  CheckFp();
  out.Commit(w + outBytes_);
  if (floatCoordinates_) CountCoarse(carried, tally);
  ++tally.rewritten;
  return record.size();
}

void PlyBinaryVertexRule::RewriteFixed(std::string_view records, std::size_t recordBytes, ByteBuffer& out,
                                       RecordTally& tally) const {
  RewriteInOnePass(records, recordBytes, out, tally, [&] {
    const std::size_t n = records.size() / recordBytes;
    char* w = out.Room(n * outBytes_);
    // A record of the same size has every property where it was: all its
    // bytes are copied at once, the carried ones then written over them.
    const bool sameLayout = outBytes_ == recordBytes;
    if (sameLayout) std::memcpy(w, records.data(), records.size());
    for (std::size_t i = 0; i < n; ++i) {
      const char* record = records.data() + i * recordBytes;
      char* o = w + i * outBytes_;
      if (!sameLayout) CopyKept(record, o);
      Vec3 c{}, normal{};
      LoadVertex(record, c, normal);
      const Vec3 carried = t_.Apply(c[0], c[1], c[2]);
      StoreVertex(o, carried, CarryNormal(t_, normal));
      ++tally.records;
      if (floatCoordinates_) CountCoarse(carried, tally);
    }
    out.Commit(w + n * outBytes_);
    // rewritten grows once per block, while records grows per vertex so that CountCoarse sees the
    // running index.
    tally.rewritten += static_cast<std::int64_t>(n);
    return true;
  });
}

PlyAsciiVertexRule::PlyAsciiVertexRule(const Transformation& t, const PlyElement& vertex,
                                       const PlyVertexFields& fields)
    : t_(t), fields_(fields), properties_(vertex.properties.size()), role_(Roles(vertex, fields)) {
  for (const std::size_t i : fields.coordinate)
    if (!fields.toDouble && vertex.properties[i].type == PlyType::Float32) floatCoordinates_ = true;
}

std::size_t PlyAsciiVertexRule::Rewrite(std::string_view line, bool whole, ByteBuffer& out,
                                        RecordTally& tally) const {
  // A line cut at the pipeline's line limit cannot be rewritten.
  if (!whole) throw Error(texts::kPlyLineTooLong);
  std::vector<std::pair<std::size_t, std::size_t>> fields;  // begin, end
  fields.reserve(properties_);
  // Fields end at the first CR or LF, and only the first properties_ fields are split off.
  const std::size_t end = std::min(line.find_first_of("\r\n"), line.size());
  for (std::size_t i = 0; i < end && fields.size() < properties_;) {
    while (i < end && IsBlank(line[i])) ++i;
    const std::size_t begin = i;
    while (i < end && !IsBlank(line[i])) ++i;
    if (i > begin) fields.emplace_back(begin, i);
  }
  // A line with fewer fields than the element has properties ends the command.
  if (fields.size() < properties_) throw Error(texts::kPlyFieldsMissing);

  Vec3 c{}, n{};
  std::size_t last = 0;  // the field after which the line is copied
  for (std::size_t i = 0; i < properties_; ++i) {
    if (role_[i] < 0) continue;
    const std::string_view field = line.substr(fields[i].first, fields[i].second - fields[i].first);
    // Only '.' is accepted as the decimal separator of a PLY field.
    const NumberForm form = MatchNumberField(field, '.');
    if (!form.valid) throw Error(texts::PlyNotNumberText(field));
    (role_[i] < 3 ? c[role_[i]] : n[role_[i] - 3]) = ConvertNumberField(field, form);
    last = i;
  }
  const Vec3 carried = t_.Apply(c[0], c[1], c[2]);
  const Vec3 normal = CarryNormal(t_, n);
  CheckFp();

  std::size_t copied = 0;
  // Copies each stretch before a carried field unchanged and writes the new value in its place.
  // Example: for "1 2 3 255" with x, y, z first, copied ends at 5, and the rest of the line is not
  // written here; the return value tells how far the line was written.
  for (std::size_t i = 0; i <= last; ++i) {
    if (role_[i] < 0) continue;
    out.Append(line.substr(copied, fields[i].first - copied));
    char* p = out.Room(kCoordinateRoom);
    out.Commit(WritePlainCoordinate(p, role_[i] < 3 ? carried[role_[i]] : normal[role_[i] - 3], '.'));
    copied = fields[i].second;
  }
  if (floatCoordinates_) CountCoarse(carried, tally);
  ++tally.rewritten;
  return copied;
}

}  // namespace orthavion
