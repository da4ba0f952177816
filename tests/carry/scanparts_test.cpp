// The parts of the LAS and PLY commands on their own: the LAS header's
// checks, the new offset, the PLY header's reading, the carried normals, the
// byte order of stored numbers and the block reader's bytes put back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "carry/blockreader.h"
#include "carry/byteorder.h"
#include "carry/carrytexts.h"
#include "carry/lasheader.h"
#include "carry/lasrule.h"
#include "carry/plyheader.h"
#include "carry/plyvertex.h"
#include "support/casename.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace {

using namespace orthavion;
using testsupport::ErrorText;

/// A LAS 1.2 header of point format 1, 28-byte records, scale 0.01.
std::string Header12() {
  // The header is zero-filled to the least header size, so every field not set below, such as
  // offsets and bounds, is zero.
  std::string h(las::kLeastHeader, '\0');
  h.replace(0, 4, "LASF");
  h[las::kVersionMajor] = 1;
  h[las::kVersionMinor] = 2;
  // Header size and point offset are both 227, the size of a LAS 1.2 header, so the points start
  // right after it.
  Store<std::uint16_t>(h.data() + las::kHeaderSize, 227);
  Store<std::uint32_t>(h.data() + las::kPointOffset, 227);
  // This is format 1 with 28-byte records, and the "record length 27" case expects 27 to be
  // refused against the 28 of format 1.
  h[las::kPointFormat] = 1;
  Store<std::uint16_t>(h.data() + las::kRecordLength, 28);
  for (int i = 0; i < 3; ++i) Store(h.data() + las::kScale + 8 * i, 0.01);
  return h;
}

// One header case: `change` spoils a good header, and an empty `error` means the header is
// accepted.
struct HeaderCase {
  const char* name;
  void (*change)(std::string& header);
  std::string error;
};

// 0x41 is format 1 with bit 6 (0x40) set. Raising the minor version to 3 without growing the
// header gives 227 bytes where 235 are wanted. Offsets +8 and +16 reach the Y scale and the Z
// offset.
const HeaderCase kHeaderCases[] = {
    {"accepted", [](std::string&) {}, ""},
    {"no signature", [](std::string& h) { h[0] = 'X'; }, std::string(texts::kLasNotLas)},
    {"compression bit 6", [](std::string& h) { h[las::kPointFormat] = 0x41; },
     std::string(texts::kLasCompressed)},
    {"version 1.5", [](std::string& h) { h[las::kVersionMinor] = 5; }, texts::LasVersionText(1, 5)},
    {"header of 1.3 too short", [](std::string& h) { h[las::kVersionMinor] = 3; },
     texts::LasHeaderSizeText(227, 3, 235)},
    {"point format 12", [](std::string& h) { h[las::kPointFormat] = 12; }, texts::LasPointFormatText(12)},
    {"record length 27", [](std::string& h) { Store<std::uint16_t>(h.data() + las::kRecordLength, 27); },
     texts::LasRecordLengthText(27, 1, 28)},
    {"negative scale", [](std::string& h) { Store(h.data() + las::kScale + 8, -0.01); },
     std::string(texts::kLasBadScale)},
    {"infinite offset", [](std::string& h) { Store(h.data() + las::kOffset + 16, std::numeric_limits<double>::infinity()); },
     std::string(texts::kLasBadOffset)},
};

class LasHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(LasHeaderTest, RefusesWhatCannotBeCarried) {
  std::string h = Header12();
  GetParam().change(h);
  EXPECT_EQ(ErrorText([&] { ReadLasHeader(h); }), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Headers, LasHeaderTest, ::testing::ValuesIn(kHeaderCases), testsupport::CaseName());

TEST(LasHeaderTest, The64BitCountOf14CountsWhenSet) {
  std::string h = Header12();
  h[las::kVersionMinor] = 4;
  // The header is grown to the 1.4 size of 375 bytes; its 64-bit count is still zero here, so the
  // 32-bit count of 7 is the one read.
  h.resize(las::kHeader14, '\0');
  Store<std::uint16_t>(h.data() + las::kHeaderSize, 375);
  Store<std::uint32_t>(h.data() + las::kLegacyPoints, 7);
  EXPECT_EQ(ReadLasHeader(h).points, 7u);
  // 5000000000 exceeds 4294967295, the largest 32-bit count, and once it is set it is the count
  // read.
  Store<std::uint64_t>(h.data() + las::kPoints, 5000000000);
  EXPECT_EQ(ReadLasHeader(h).points, 5000000000u);
}

/// A turned, scaled transformation into a national grid.
Transformation Turned(Vec3 rowScale) {
  Transformation t;
  const double a = 0.61;
  t.startCentroid = {1250.0, 2250.0, 120.0};
  t.targetCentroid = {4513500.123456, 5625800.654321, 420.5};
  t.R[0] = {std::cos(a), -std::sin(a), 0.0};
  t.R[1] = {std::sin(a), std::cos(a), 0.0};
  t.R[2] = {0.0, 0.0, 1.0};
  t.scale = rowScale[0];
  t.rowScale = rowScale;
  return t;
}

TEST(LasOffsetTest, TheCentreOfTheCarriedCornersOnTheScale) {
  const Transformation t = Turned({1.00001, 1.00001, 1.00001});
  const Vec3 least{1000, 2000, 100}, greatest{1500, 2600, 140}, scale{0.01, 0.001, 0.25};
  const Vec3 offset = LasCarriedOffset(t, least, greatest, scale);
  // The box of the carried corners, worked out here.
  Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  // The bits of c choose each corner: c = 5 (binary 101) takes greatest X, least Y and greatest Z,
  // so the eight values cover every corner of the box.
  for (int c = 0; c < 8; ++c) {
    const Vec3 p = t.Apply(c & 1 ? greatest[0] : least[0], c & 2 ? greatest[1] : least[1],
                           c & 4 ? greatest[2] : least[2]);
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  }
  for (int i = 0; i < 3; ++i) {
    // The offset must be a whole number of scale steps and lie within half a step of the box
    // centre. For Z, a scale of 0.25 allows at most 0.125, widened by 1e-9 for rounding.
    const double steps = offset[i] / scale[i];
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << i;
    EXPECT_LE(std::fabs(offset[i] - (lo[i] + hi[i]) / 2), scale[i] / 2 * (1 + 1e-9)) << i;
  }
}

TEST(ByteOrderTest, StoresAndLoadsInBothOrders) {
  char b[8];
  // Big order stores the most significant byte first, so reading the same bytes in little order
  // gives 0x04030201.
  Store<std::uint32_t>(b, 0x01020304u, ByteOrder::Big);
  EXPECT_EQ(std::string(b, 4), std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(Load<std::uint32_t>(b, ByteOrder::Little), 0x04030201u);
  Store(b, -2.5f, ByteOrder::Little);
  EXPECT_EQ(Load<float>(b), -2.5f);
  Store(b, 1.0 / 3.0, ByteOrder::Big);
  EXPECT_EQ(Load<double>(b, ByteOrder::Big), 1.0 / 3.0);
  EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x3F);  // sign and exponent first
  Store<std::int16_t>(b, -2, ByteOrder::Little);
  EXPECT_EQ(Load<std::int16_t>(b), -2);
}

struct PlyCase {
  const char* name;
  std::string header;
  std::string error;
};

// "no line end" has the signature without its LF and is refused as not PLY. "no format" expects a
// format line right after "ply" and names the line found instead. Float is refused as a list's
// count type.
const PlyCase kPlyCases[] = {
    {"accepted", "ply\r\nformat binary_big_endian 1.0\r\ncomment x\r\nelement vertex 2\r\nproperty float x\r\n"
                 "property list uchar int i\r\nend_header\r\n", ""},
    {"not ply", "plx\nformat ascii 1.0\nend_header\n", std::string(texts::kPlyNotPly)},
    {"no line end", "ply", std::string(texts::kPlyNotPly)},
    {"no end", "ply\nformat ascii 1.0\n", std::string(texts::kPlyHeaderEnd)},
    {"version 2.0", "ply\nformat ascii 2.0\nend_header\n", texts::PlyFormatText("format ascii 2.0")},
    {"no format", "ply\nend_header\n", texts::PlyHeaderLineText("end_header")},
    {"unknown type", "ply\nformat ascii 1.0\nelement v 1\nproperty half x\nend_header\n", texts::PlyTypeText("half")},
    {"float list length", "ply\nformat ascii 1.0\nelement f 1\nproperty list float int i\nend_header\n",
     texts::PlyHeaderLineText("property list float int i")},
    {"negative count", "ply\nformat ascii 1.0\nelement v -1\nend_header\n", texts::PlyHeaderLineText("element v -1")},
    {"unknown keyword", "ply\nformat ascii 1.0\nelements v 1\nend_header\n", texts::PlyHeaderLineText("elements v 1")},
};

class PlyHeaderTest : public ::testing::TestWithParam<PlyCase> {};

TEST_P(PlyHeaderTest, ReadsOrRefusesTheHeader) {
  // Bytes after end_header are appended, so the reader must stop at the header's end and leave the
  // data alone.
  EXPECT_EQ(ErrorText([] { ReadPlyHeader(GetParam().header + "binary data"); }), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Headers, PlyHeaderTest, ::testing::ValuesIn(kPlyCases), testsupport::CaseName());

TEST(PlyHeaderTest, KeepsTheLinesAndFindsTheProperties) {
  const std::string text = "ply\r\nformat binary_big_endian 1.0\r\ncomment x\r\nelement vertex 2\r\n"
                           "property float x\r\nproperty list uchar int i\r\nend_header\r\n";
  const PlyHeader h = ReadPlyHeader(text + "\x01\x02");
  EXPECT_FALSE(h.ascii);
  EXPECT_EQ(h.order, ByteOrder::Big);
  EXPECT_EQ(h.bytes, text.size());
  ASSERT_EQ(h.lines.size(), 7u);
  EXPECT_EQ(h.lines[4], "property float x\r\n");
  ASSERT_EQ(h.elements.size(), 1u);
  EXPECT_EQ(h.elements[0].count, 2u);
  ASSERT_EQ(h.elements[0].properties.size(), 2u);
  EXPECT_TRUE(h.elements[0].properties[1].list);
  EXPECT_EQ(h.elements[0].properties[1].countType, PlyType::UInt8);
  EXPECT_EQ(h.elements[0].properties[1].line, 5u);
  EXPECT_EQ(FindPlyProperty(h.elements[0], "i"), 1u);
  EXPECT_EQ(FindPlyProperty(h.elements[0], "y"), std::nullopt);
  EXPECT_EQ(PlyDoubleLine(h.lines[4], "x"), "property double x\r\n");
}

TEST(PlyNormalTest, CarriedByTheInverseTransposeAtTheirLength) {
  // Heights not scaled: a normal leaning in X leans less once X is stretched.
  const Transformation t = Turned({2.0, 2.0, 1.0});
  const Vec3 n{0.6, 0.0, 0.8};
  const Vec3 c = CarryNormal(t, n);
  EXPECT_NEAR(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), 1.0, 1e-15);
  // Perpendicular to every carried tangent: (0.8, 0, -0.6) carried by the linear part.
  const Vec3 tangent{0.8, 0.0, -0.6};
  Vec3 carried{};
  // Only the linear part is used here: the rows of R scaled by their row scale, without the
  // centroids.
  for (int i = 0; i < 3; ++i)
    carried[i] = (t.R[i][0] * tangent[0] + t.R[i][1] * tangent[1] + t.R[i][2] * tangent[2]) * t.rowScale[i];
  EXPECT_NEAR(c[0] * carried[0] + c[1] * carried[1] + c[2] * carried[2], 0.0, 1e-15);
  // A zero normal stays zero and is not scaled to unit length.
  EXPECT_EQ(CarryNormal(t, {0.0, 0.0, 0.0}), (Vec3{0.0, 0.0, 0.0}));
  // Along Z, where R's row is (0, 0, 1) and the row scale is 1, a normal of length 3 keeps its
  // length of 3.
  const Vec3 longer = CarryNormal(t, {0.0, 0.0, 3.0});
  EXPECT_NEAR(longer[2], 3.0, 1e-15);
}

// One reader case: `bytes`, `most` and `longest` go to NextLinesAsTheyAre as the block size, the
// most lines and the longest line, and `pieces` are the pieces expected in order.
struct LinesCase {
  const char* name;
  std::size_t bytes;
  std::int64_t most;
  std::size_t longest;
  std::vector<std::string> pieces;  // "!" before a line start
};

// The file holds "ab" CR LF, "cd" LF, 0x1A LF, then "ef" with no LF. With 8-byte blocks the first
// two lines fill 7 bytes and the next would make 9, so it starts a new piece. With 2-byte blocks
// each line is still kept whole. With a longest line of 2, the reader stops at "ab" CR and reports
// a line start.
const LinesCase kLinesCases[] = {
    {"whole lines in a block", 8, 100, 100, {"ab\r\ncd\n", "\x1A\n", "ef"}},
    {"a line longer than the block", 2, 100, 100, {"ab\r\n", "cd\n", "\x1A\n", "ef"}},
    {"at most one line", 100, 1, 100, {"ab\r\n", "cd\n", "\x1A\n", "ef"}},
    {"at most two lines", 100, 2, 100, {"ab\r\ncd\n", "\x1A\n", "ef"}},
    {"a line longer than the longest", 1, 100, 2, {"!ab\r"}},
};

class LinesAsTheyAreTest : public ::testing::TestWithParam<LinesCase> {};

// Lines keep every byte (CR, 0x1A) and are cut after their LF.
TEST_P(LinesAsTheyAreTest, CutsAfterTheLineEnds) {
  const LinesCase& c = GetParam();
  testsupport::TestDir dir;
  BlockReader in(dir.write("f.txt", "ab\r\ncd\n\x1A\nef"));
  ByteBuffer b;
  std::vector<std::string> pieces;
  for (;;) {
    const BlockReader::Piece piece = in.NextLinesAsTheyAre(b, c.bytes, c.most, c.longest);
    // End ends the loop, and a LineStart piece is recorded with "!" and is the last piece the test
    // takes.
    if (piece == BlockReader::Piece::End) break;
    pieces.push_back((piece == BlockReader::Piece::LineStart ? "!" : "") + std::string(b.view()));
    if (piece == BlockReader::Piece::LineStart) break;
  }
  EXPECT_EQ(pieces, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Pieces, LinesAsTheyAreTest, ::testing::ValuesIn(kLinesCases), testsupport::CaseName());

TEST(BlockReaderTest, BytesPutBackAreReadFirst) {
  testsupport::TestDir dir;
  BlockReader in(dir.write("f.bin", "abcdefghij"));
  ByteBuffer b;
  ASSERT_TRUE(in.Read(b, 6));
  EXPECT_EQ(b.view(), "abcdef");
  // This puts back the last four bytes read, which the next reads return before the rest of the
  // file.
  in.PutBack("cdef");
  ASSERT_TRUE(in.Read(b, 3));
  EXPECT_EQ(b.view(), "cde");
  // One read joins the last put-back byte "f" with "ghij" from the file.
  ASSERT_TRUE(in.Read(b, 100));
  EXPECT_EQ(b.view(), "fghij");
  EXPECT_FALSE(in.Read(b, 1));
}

}  // namespace
