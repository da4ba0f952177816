// The LAS and PLY rules carry a run of records in one pass, checking the
// floating-point flags once for the run. Each case here carries random and
// edge-case records that way, record by record through `Rewrite`, and (for
// LAS, whose rounding the pass does its own way) by the arithmetic written
// out plainly: the same bytes, tally and error, at the same record.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/fpcheck.h"
#include "base/texts.h"
#include "carry/byteorder.h"
#include "carry/carrytexts.h"
#include "carry/lasheader.h"
#include "carry/lasrule.h"
#include "carry/plyvertex.h"
#include "support/casename.h"
#include "support/errortext.h"
#include "support/random.h"

namespace {

using namespace orthavion;
using testsupport::ErrorText;

/// What carrying a run of records leaves: the bytes, the tally and the
/// error ("" for none).
struct Carried {
  std::string bytes;
  RecordTally tally;
  std::string error;
};

/// Carries `records` by `rule`: in one pass when `onePass`, else record by
/// record; with the flags cleared before, as the pipeline's workers start.
Carried Carry(const RecordRule& rule, const std::string& records, std::size_t recordBytes, bool onePass) {
  ClearFpErrors();
  ByteBuffer out;
  Carried c;
  c.error = ErrorText([&] {
    if (onePass) {
      rule.RewriteFixed(records, recordBytes, out, c.tally);
    } else {
      rule.RecordRule::RewriteFixed(records, recordBytes, out, c.tally);
    }
  });
  c.bytes = std::string(out.view());
  ClearFpErrors();
  return c;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

/// Fails unless the bounds are the same doubles bit for bit.
void ExpectSameBounds(const Bounds& a, const Bounds& b) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Bits(a.least[i]), Bits(b.least[i])) << "least " << i;
    EXPECT_EQ(Bits(a.greatest[i]), Bits(b.greatest[i])) << "greatest " << i;
  }
}

/// A transformation R = rotation about Z by `angle` [rad], the rows scaled
/// by `rowScale`, between the two centroids.
Transformation Turned(double angle, Vec3 rowScale, Vec3 startCentroid, Vec3 targetCentroid) {
  Transformation t;
  t.startCentroid = startCentroid;
  t.targetCentroid = targetCentroid;
  t.R[0] = {std::cos(angle), -std::sin(angle), 0.0};
  t.R[1] = {std::sin(angle), std::cos(angle), 0.0};
  t.R[2] = {0.0, 0.0, 1.0};
  t.scale = rowScale[0];
  t.rowScale = rowScale;
  return t;
}

// ---------------------------------------------------------------- LAS

constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kGreatest = std::numeric_limits<std::int32_t>::max();

struct LasCase {
  const char* name;
  Transformation t;
  LasCoordinates c;
  unsigned pointFormat;
  std::size_t recordBytes;
  std::int32_t least, greatest;  ///< of the random integers
  /// The integers of some records set on purpose: {record, X, Y, Z}.
  std::vector<std::array<std::int64_t, 4>> set;
  float direction;  ///< the greatest wave packet direction component
  std::string_view error;     ///< that the records are made to end with, "" for none
  std::int64_t errorRecord;   ///< the record that has it (from 1)
};

LasCoordinates Coordinates(Vec3 scale, Vec3 offset, Vec3 newOffset, unsigned pointFormat) {
  return {scale, offset, newOffset, LasWaveDirectionOffset(pointFormat)};
}

constexpr Vec3 kMillimetre{0.001, 0.001, 0.001}, kCentimetre{0.01, 0.01, 0.01};
const Transformation kIdentity = Turned(0.0, {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0});
const Transformation kNationalGrid =
    Turned(0.61, {1.0000123, 1.0000123, 1.0000123}, {1250.0, 2250.0, 120.0}, {4513500.123456, 5625800.654321, 420.5});

const LasCase kLasCases[] = {
    {"national grid in millimetres", kNationalGrid,
     Coordinates(kMillimetre, {0, 0, 0}, {4513500.0, 5625800.0, 420.0}, 3), 3, 34, -1000000000, 1000000000,
     {{0, 0, 0, 0}, {1, kGreatest / 2, kLeast / 2, 7}}, 0, "", 0},
    // The new offset half a step off: most coordinates land on a half step
    // or a rounding error away from it.
    {"half steps", kIdentity, Coordinates(kCentimetre, {0, 0, 0}, {0.005, -0.005, 0.005}, 3), 3, 34,
     -2000000000, 2000000000, {{0, 0, 0, 0}, {1, -1, 1, -1}, {2, kGreatest, kLeast + 1, 1}}, 0, "", 0},
    {"huge offsets", Turned(0.0, {1.0, 1.0, 1.0}, {0, 0, 0}, {-3e9, 5e8, 1e6}),
     Coordinates({0.0001, 0.0001, 0.001}, {3e9, -5e8, 1e6}, {0.0, 0.0, 2e6}, 3), 3, 34, kLeast, kGreatest,
     {{0, kLeast, kLeast, kLeast}, {1, kGreatest, kGreatest, kGreatest}}, 0, "", 0},
    {"negative values on whole metres", Turned(2.5, {0.5, 0.5, 2.0}, {-100, -100, 0}, {-7e5, -2e5, -50.5}),
     Coordinates({1.0, 1.0, 0.25}, {-1e5, -1e5, -10}, {-7e5, -2e5, -50}, 3), 3, 34, -20000000, 0,
     {{0, -1, -1, -1}}, 0, "", 0},
    {"32 bits overflowed at the 1500th record", Turned(0.0, {1.0, 1.0, 1.0}, {0, 0, 0}, {1000, 0, 0}),
     Coordinates({1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 3), 3, 34, -1000000, 1000000,
     {{1499, kGreatest - 999, 0, 0}, {2000, kGreatest, 0, 0}}, 0, texts::kLasOutOfRange, 1500},
    {"32 bits overflowed below at the first record", Turned(0.0, {1.0, 1.0, 1.0}, {0, 0, 0}, {0, 0, -0.5}),
     Coordinates({1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 3), 3, 34, -1000000, 1000000, {{0, 0, 0, kLeast}}, 0, texts::kLasOutOfRange, 1},
    {"the arithmetic overflowing at the 777th record", Turned(0.0, {1e300, 1e300, 1e300}, {0, 0, 0}, {0, 0, 0}),
     Coordinates({1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 3), 3, 34, 0, 0, {{776, 1000000000, 0, 0}}, 0, texts::kOverflow, 777},
    {"wave packets", kNationalGrid, Coordinates(kMillimetre, {0, 0, 0}, {4513500.0, 5625800.0, 420.0}, 4), 4, 57,
     -1000000, 1000000, {}, 1.0f, "", 0},
    {"a wave packet's direction overflowing a float at the 100th record",
     Turned(0.0, {1e30, 1e30, 1e30}, {0, 0, 0}, {0, 0, 0}), Coordinates({1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 4), 4,
     57, 0, 0, {}, 1e-2f, texts::kOverflow, 100},
};

/// Random records of `c`, every byte random but the integers in its range
/// and the set ones; with a wave packet, random directions of at most
/// `c.direction` (the 100th record's all 1e12 times as large).
std::string LasRecords(const LasCase& c, std::size_t n) {
  std::mt19937 engine(4711);
  std::string records(n * c.recordBytes, '\0');
  for (char& b : records) b = static_cast<char>(engine());
  for (std::size_t i = 0; i < n; ++i) {
    char* r = records.data() + i * c.recordBytes;
    for (int k = 0; k < 3; ++k) Store(r + 4 * k, testsupport::Integer(engine, c.least, c.greatest));
    if (c.c.waveDirection != 0)
      for (int k = 0; k < 3; ++k) {
        const double d = i == 99 ? 1e12 : testsupport::Uniform(engine, -1.0, 1.0);
        Store(r + c.c.waveDirection + 4 * k, static_cast<float>(d * c.direction));
      }
  }
  for (const auto& s : c.set)
    if (static_cast<std::size_t>(s[0]) < n)
      for (int k = 0; k < 3; ++k)
        Store(records.data() + s[0] * c.recordBytes + 4 * k, static_cast<std::int32_t>(s[k + 1]));
  return records;
}

/// The rule's arithmetic written out plainly, record after record: the
/// integers read, carried, rounded by std::round and tested as doubles, the
/// bounds of the written coordinates widened one by one; the first record
/// that leaves the 32 bits or overflows ends it with its error.
Carried LasReference(const LasCase& c, const std::string& records) {
  Carried r;
  r.bytes = records;
  const std::size_t n = records.size() / c.recordBytes;
  const Mat3 a = c.t.Affine().A;
  for (std::size_t i = 0; i < n; ++i) {
    char* p = r.bytes.data() + i * c.recordBytes;
    ++r.tally.records;
    Vec3 stored;
    for (int k = 0; k < 3; ++k) stored[k] = Load<std::int32_t>(p + 4 * k) * c.c.scale[k] + c.c.offset[k];
    const Vec3 carried = c.t.Apply(stored[0], stored[1], stored[2]);
    if (!std::isfinite(carried[0]) || !std::isfinite(carried[1]) || !std::isfinite(carried[2])) {
      r.error = texts::kOverflow;
      break;
    }
    Vec3 written;
    bool fits = true;
    for (int k = 0; k < 3 && fits; ++k) {
      const double steps = std::round((carried[k] - c.c.newOffset[k]) / c.c.scale[k]);
      fits = steps >= kLeast && steps <= kGreatest;
      Store(p + 4 * k, fits ? static_cast<std::int32_t>(steps) : 0);
      written[k] = steps * c.c.scale[k] + c.c.newOffset[k];
    }
    if (!fits) {
      r.error = texts::kLasOutOfRange;
      break;
    }
    if (c.c.waveDirection != 0) {
      Vec3 d;
      for (int k = 0; k < 3; ++k) d[k] = Load<float>(p + c.c.waveDirection + 4 * k);
      for (int k = 0; k < 3; ++k) {
        const double v = (a[k][0] * d[0] + a[k][1] * d[1]) + a[k][2] * d[2];
        if (std::fabs(v) > std::numeric_limits<float>::max()) r.error = texts::kOverflow;
        Store(p + c.c.waveDirection + 4 * k, static_cast<float>(v));
      }
      if (!r.error.empty()) break;
    }
    r.tally.bounds.Add(written);
    ++r.tally.rewritten;
  }
  return r;
}

class LasOnePassTest : public ::testing::TestWithParam<LasCase> {};

TEST_P(LasOnePassTest, AsRecordByRecordAndAsThePlainArithmetic) {
  const LasCase& c = GetParam();
  const LasPointRule rule(c.t, c.c);
  const std::string records = LasRecords(c, 3000);
  const Carried pass = Carry(rule, records, c.recordBytes, true);
  const Carried single = Carry(rule, records, c.recordBytes, false);
  const Carried plain = LasReference(c, records);
  ASSERT_EQ(plain.error, c.error);
  ASSERT_EQ(plain.tally.records, c.error.empty() ? 3000 : c.errorRecord);

  EXPECT_EQ(pass.error, plain.error);
  EXPECT_EQ(single.error, plain.error);
  EXPECT_EQ(pass.tally.records, plain.tally.records);
  EXPECT_EQ(single.tally.records, plain.tally.records);
  if (!plain.error.empty()) return;  // what was written is never used
  EXPECT_TRUE(pass.bytes == plain.bytes) << "the pass writes other bytes";
  EXPECT_TRUE(single.bytes == plain.bytes) << "record by record writes other bytes";
  EXPECT_EQ(pass.tally.rewritten, plain.tally.rewritten);
  ExpectSameBounds(pass.tally.bounds, plain.tally.bounds);
  ExpectSameBounds(single.tally.bounds, plain.tally.bounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, LasOnePassTest, ::testing::ValuesIn(kLasCases), testsupport::CaseName());

// The pass goes on from what the tally holds: the bounds of earlier runs
// and a zero of the other sign stay as record by record leaves them.
TEST(LasOnePassTest, BoundsGoOnFromTheTally) {
  const LasCase& c = kLasCases[1];
  const LasPointRule rule(c.t, c.c);
  const std::string records = LasRecords(c, 500);
  RecordTally pass, single;
  for (RecordTally* t : {&pass, &single}) {
    t->bounds.Add(Vec3{-0.0, 0.0, -0.0});
    t->records = 10;
  }
  ByteBuffer a, b;
  rule.RewriteFixed(records, c.recordBytes, a, pass);
  rule.RecordRule::RewriteFixed(records, c.recordBytes, b, single);
  EXPECT_EQ(pass.records, 510);
  ExpectSameBounds(pass.bounds, single.bounds);
}

// ---------------------------------------------------------------- PLY

struct PlyCase {
  const char* name;
  std::vector<PlyType> types;  ///< of x y z nx ny nz, PlyType::UInt8: no normals
  bool toDouble;
  ByteOrder order;
  Transformation t;
  double coordinate;  ///< the greatest coordinate
  /// Called for each record with its number and its normal, which it may set.
  void (*normal)(std::size_t i, Vec3& n);
};

void RandomNormal(std::size_t, Vec3&) {}
void ZeroNormals(std::size_t i, Vec3& n) {
  if (i % 3 == 0) n = {0.0, 0.0, 0.0};
  if (i % 3 == 1) n = {-0.0, 0.0, -0.0};
}
void NaNNormals(std::size_t i, Vec3& n) {
  if (i % 5 == 0) n[1] = std::numeric_limits<double>::quiet_NaN();
}

constexpr PlyType F = PlyType::Float32, D = PlyType::Float64;

const PlyCase kPlyCases[] = {
    {"floats with normals and colours", {F, F, F, F, F, F}, false, ByteOrder::Little, kNationalGrid, 5000, RandomNormal},
    {"big-endian", {F, F, F, F, F, F}, false, ByteOrder::Big, kNationalGrid, 5000, RandomNormal},
    {"floats written as doubles", {F, F, F, F, F, F}, true, ByteOrder::Little, kNationalGrid, 5000, RandomNormal},
    {"doubles and mixed normals", {D, D, D, F, D, F}, false, ByteOrder::Little, kNationalGrid, 5000, RandomNormal},
    {"mixed coordinates as doubles", {D, F, D, D, D, D}, true, ByteOrder::Big, kNationalGrid, 5000, RandomNormal},
    {"no normals", {F, F, F, PlyType::UInt8, PlyType::UInt8, PlyType::UInt8}, false, ByteOrder::Little,
     kNationalGrid, 5000, RandomNormal},
    {"zero normals", {F, F, F, F, F, F}, false, ByteOrder::Little, kNationalGrid, 5000, ZeroNormals},
    {"NaN in normals", {F, F, F, F, F, F}, false, ByteOrder::Little, kNationalGrid, 5000, NaNNormals},
    {"exact to 1 mm near the origin", {F, F, F, F, F, F}, false, ByteOrder::Little,
     Turned(0.0, {1, 1, 1}, {0, 0, 0}, {0.25, 0.5, 0}), 1000, RandomNormal},
    {"overflowing a float", {F, F, F, F, F, F}, false, ByteOrder::Little,
     Turned(0.0, {1e10, 1e10, 1e10}, {0, 0, 0}, {0, 0, 0}), 1e30, RandomNormal},
    {"overflowing a double", {D, D, D, PlyType::UInt8, PlyType::UInt8, PlyType::UInt8}, false, ByteOrder::Little,
     Turned(0.0, {1e300, 1e300, 1e300}, {0, 0, 0}, {0, 0, 0}), 1e10, RandomNormal},
    // The carried normal's length underflows to zero and divides by it.
    {"normals shrunk to nothing", {D, D, D, F, F, F}, false, ByteOrder::Little,
     Turned(0.0, {1e300, 1e300, 1e300}, {0, 0, 0}, {0, 0, 0}), 1e-300, RandomNormal},
};

const char* const kNames[] = {"x", "y", "z", "nx", "ny", "nz"};

/// The vertex element of `c`: x, a colour, y, z, the normals, alpha (the
/// kept properties between and after the carried ones).
PlyElement PlyVertex(const PlyCase& c) {
  PlyElement v{"vertex", 0, {}};
  for (int k = 0; k < 6; ++k) {
    v.properties.push_back({c.types[k] == PlyType::UInt8 ? std::string("q") + kNames[k] : kNames[k], c.types[k]});
    if (k == 0) v.properties.push_back({"red", PlyType::UInt8});
  }
  v.properties.push_back({"alpha", PlyType::Int16});
  return v;
}

std::size_t PlyRecordBytes(const PlyElement& v) {
  std::size_t bytes = 0;
  for (const PlyProperty& p : v.properties) bytes += PlySize(p.type);
  return bytes;
}

std::string PlyRecords(const PlyCase& c, const PlyElement& v, std::size_t n) {
  std::mt19937 engine(815);
  const std::size_t recordBytes = PlyRecordBytes(v);
  std::string records(n * recordBytes, '\0');
  for (char& b : records) b = static_cast<char>(engine());
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 normal;
    for (double& x : normal) x = testsupport::Uniform(engine, -1.0, 1.0);
    c.normal(i, normal);
    std::size_t at = i * recordBytes;
    for (const PlyProperty& p : v.properties) {
      const auto k = std::find(std::begin(kNames), std::end(kNames), p.name) - std::begin(kNames);
      if (k < 3 || (k < 6 && p.type != PlyType::UInt8)) {
        const double value = k < 3 ? testsupport::Uniform(engine, -c.coordinate, c.coordinate) : normal[k - 3];
        if (p.type == D) Store(records.data() + at, value, c.order);
        if (p.type == F) Store(records.data() + at, static_cast<float>(value), c.order);
      }
      at += PlySize(p.type);
    }
  }
  return records;
}

class PlyOnePassTest : public ::testing::TestWithParam<PlyCase> {};

TEST_P(PlyOnePassTest, AsRecordByRecord) {
  const PlyCase& c = GetParam();
  const PlyElement v = PlyVertex(c);
  const PlyBinaryVertexRule rule(c.t, v, FindPlyVertexFields(v, c.toDouble), c.order);
  const std::string records = PlyRecords(c, v, 3000);
  const std::size_t recordBytes = PlyRecordBytes(v);
  const Carried pass = Carry(rule, records, recordBytes, true);
  const Carried single = Carry(rule, records, recordBytes, false);

  EXPECT_EQ(pass.error, single.error);
  EXPECT_EQ(pass.tally.records, single.tally.records);
  if (!single.error.empty()) return;
  EXPECT_EQ(pass.tally.records, 3000);
  EXPECT_EQ(pass.bytes.size(), 3000 * rule.OutBytes());
  EXPECT_TRUE(pass.bytes == single.bytes) << "the pass writes other bytes";
  EXPECT_EQ(pass.tally.rewritten, single.tally.rewritten);
  EXPECT_EQ(pass.tally.coarse, single.tally.coarse);
  EXPECT_EQ(pass.tally.firstCoarse, single.tally.firstCoarse);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlyOnePassTest, ::testing::ValuesIn(kPlyCases), testsupport::CaseName());

struct OverflowCase {
  PlyType type;   ///< of x, y, z
  PlyType normal; ///< of the normals, PlyType::UInt8: none (they would shrink to nothing)
  double scale;   ///< of every row
  double x;       ///< the x of the 1235th record; the others' lie within +-1000
};

// The pass ends at the record that overflows, with the system's text: a
// float written, or the double arithmetic itself.
TEST(PlyOnePassTest, OverflowEndsAtItsRecord) {
  for (const OverflowCase o : {OverflowCase{F, F, 1e10, 1e30}, OverflowCase{D, PlyType::UInt8, 1e300, 1e10}}) {
    const PlyCase c{"", {o.type, o.type, o.type, o.normal, o.normal, o.normal}, false, ByteOrder::Little,
                    Turned(0.0, {o.scale, o.scale, o.scale}, {0, 0, 0}, {0, 0, 0}), 1000, RandomNormal};
    const PlyElement v = PlyVertex(c);
    const PlyBinaryVertexRule rule(c.t, v, FindPlyVertexFields(v, c.toDouble), c.order);
    std::string records = PlyRecords(c, v, 3000);
    const std::size_t recordBytes = PlyRecordBytes(v);
    if (o.type == F) Store(records.data() + 1234 * recordBytes, static_cast<float>(o.x));
    if (o.type == D) Store(records.data() + 1234 * recordBytes, o.x);
    const Carried pass = Carry(rule, records, recordBytes, true);
    EXPECT_EQ(pass.error, texts::kOverflow) << o.x;
    EXPECT_EQ(pass.tally.records, 1235) << o.x;
  }
}

// A flag left raised before the run is reported at its first record, as
// record by record reports it.
TEST(OnePassTest, AFlagRaisedBeforeEndsTheFirstRecord) {
  const LasCase& c = kLasCases[0];
  const LasPointRule rule(c.t, c.c);
  const std::string records = LasRecords(c, 100);
  ClearFpErrors();
  std::feraiseexcept(FE_DIVBYZERO);
  ByteBuffer out;
  RecordTally tally;
  EXPECT_EQ(ErrorText([&] { rule.RewriteFixed(records, c.recordBytes, out, tally); }), texts::kDivisionByZero);
  EXPECT_EQ(tally.records, 1);
  ClearFpErrors();
}

}  // namespace
