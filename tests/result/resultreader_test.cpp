/*
 * Checks that ParseResultTransformation rebuilds a transformation from result JSON with every
 * double exact and the per-axis scale taken from the model, and that it refuses faulty input with
 * one German message naming the offending key. Result builds a valid document and splices a single
 * replacement into it. A table of hostile inputs pairs each one with its full expected message.
 * The same table is then read from files padded with blanks, so that ReadResultTransformation,
 * which reads in blocks, must give the outcome of the bare text even when the deciding bytes
 * straddle a block border.
 */
#include "result/resultreader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/casename.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace {

using orthavion::ParseResultTransformation;
using testsupport::ErrorText;

/// A valid result of a 150° turn about Z, with `replace` put in place of
/// `what` (once).
std::string Result(const std::string& what = "", const std::string& replace = "") {
  // The centroids and the scale carry 16–17 significant digits to test an exact round trip. The
  // matrix turns 150° about Z: cos 150° ≈ -0.8660 and sin 150° = 0.5. The "other" key must be
  // ignored.
  std::string text = R"({
  "format": "orthavion-result", "version": 1, "model": "similarity7",
  "start_centroid_m": [1000.5, 2000.25, 100.125],
  "target_centroid_m": [4501234.567891234, 5602345.678912345, 145.5],
  "rotation_matrix": [[-0.8660254037844387, -0.49999999999999994, 0.0],
                      [0.49999999999999994, -0.8660254037844387, 0.0],
                      [0.0, 0.0, 1.0]],
  "scale": 1.0000123456789012,
  "other": "keys a reader does not know are left alone"
})";
  // Only the first occurrence is replaced. A `what` that is absent fails the expectation before
  // replace, which would throw std::out_of_range on npos.
  if (!what.empty()) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    text.replace(at, what.size(), replace);
  }
  return text;
}

// Exact equality, not NEAR: each value must come back bit for bit.
TEST(ResultReaderTest, TheDoublesComeBackExactly) {
  const orthavion::Transformation t = ParseResultTransformation(Result());
  EXPECT_EQ(t.model, orthavion::Model::Similarity7);
  EXPECT_EQ(t.startCentroid, (std::array<double, 3>{1000.5, 2000.25, 100.125}));
  EXPECT_EQ(t.targetCentroid[0], 4501234.567891234);
  EXPECT_EQ(t.targetCentroid[1], 5602345.678912345);
  EXPECT_EQ(t.R[0][1], -0.49999999999999994);
  EXPECT_EQ(t.scale, 1.0000123456789012);
  // Similarity7 applies the scale on all three axes.
  EXPECT_EQ(t.rowScale, (std::array<double, 3>{t.scale, t.scale, t.scale}));

  // Horizontal5 scales only the first two axes and keeps the third at 1. Rigid6 accepts only a
  // scale of 1 (see RigidWithScale), so the 18-character scale text is replaced with "1" first.
  const auto horizontal = ParseResultTransformation(
      Result("\"similarity7\"", "\"horizontal5\""));
  EXPECT_EQ(horizontal.rowScale, (std::array<double, 3>{1.0000123456789012, 1.0000123456789012, 1}));
  std::string rigidText = Result("\"similarity7\"", "\"rigid6\"");
  rigidText.replace(rigidText.find("1.0000123456789012"), 18, "1");
  const auto rigid = ParseResultTransformation(rigidText);
  EXPECT_EQ(rigid.rowScale, (std::array<double, 3>{1, 1, 1}));
}

// One faulty input and the complete message it must raise.
struct HostileCase {
  const char* name;
  std::string text;
  std::string error;
};

// Byte numbers count from 1 and point one past the last usable byte. An empty text gives byte 1,
// the 60-byte prefix gives 61, and a trailing "x" gives size + 1. A top level that is not an
// object reports the missing "format". 2^64 + 1 is not an integer, so it has the wrong type, while
// 2^64 − 1 is an integer but an unknown version.
const HostileCase kHostile[] = {
    {"Empty", "", "Ergebnisdatei ungültig: kein JSON (Byte 1)"},
    {"Truncated", Result().substr(0, 60), "Ergebnisdatei ungültig: kein JSON (Byte 61)"},
    {"NotAnObject", "[1, 2, 3]", "Ergebnisdatei ungültig: Schlüssel \"format\" fehlt"},
    {"OtherFormat", Result("orthavion-result", "something-else"),
     "Ergebnisdatei ungültig: Schlüssel \"format\" hat einen unbekannten Wert"},
    {"FormatNotText", Result("\"orthavion-result\"", "7"),
     "Ergebnisdatei ungültig: Schlüssel \"format\" hat den falschen Typ"},
    {"LaterVersion", Result("\"version\": 1", "\"version\": 2"),
     "Ergebnisdatei ungültig: Schlüssel \"version\" hat einen unbekannten Wert"},
    {"VersionNotInteger", Result("\"version\": 1", "\"version\": 1.5"),
     "Ergebnisdatei ungültig: Schlüssel \"version\" hat den falschen Typ"},
    {"UnknownModel", Result("similarity7", "affine12"),
     "Ergebnisdatei ungültig: Schlüssel \"model\" hat einen unbekannten Wert"},
    {"MissingCentroid", Result("\"start_centroid_m\"", "\"start_centroid\""),
     "Ergebnisdatei ungültig: Schlüssel \"start_centroid_m\" fehlt"},
    {"ShortCentroid", Result("[1000.5, 2000.25, 100.125]", "[1000.5, 2000.25]"),
     "Ergebnisdatei ungültig: Schlüssel \"start_centroid_m\" hat den falschen Typ"},
    {"CentroidAsText", Result("1000.5,", "\"1000.5\","),
     "Ergebnisdatei ungültig: Schlüssel \"start_centroid_m\" hat den falschen Typ"},
    {"NullNumber", Result("145.5", "null"),
     "Ergebnisdatei ungültig: Schlüssel \"target_centroid_m\" hat den falschen Typ"},
    {"InfiniteNumber", Result("145.5", "1e999"),
     "Ergebnisdatei ungültig: Schlüssel \"target_centroid_m\" enthält keine endliche Zahl"},
    {"MissingScale", Result("\"scale\"", "\"Scale\""),
     "Ergebnisdatei ungültig: Schlüssel \"scale\" fehlt"},
    {"ZeroScale", Result("1.0000123456789012", "0"),
     "Ergebnisdatei ungültig: Schlüssel \"scale\" hat einen unbekannten Wert"},
    {"RigidWithScale", Result("\"similarity7\"", "\"rigid6\""),
     "Ergebnisdatei ungültig: Schlüssel \"scale\" passt nicht zum Modell"},
    {"NotOrthonormal", Result("-0.8660254037844387, -0.49999999999999994", "-0.8660254037844387, -0.5000001"),
     "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" ist keine Drehmatrix"},
    // Orthonormal, but a mirror image: det R = −1.
    {"Reflection", Result("[0.0, 0.0, 1.0]]", "[0.0, 0.0, -1.0]]"),
     "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" ist keine Drehmatrix"},
    {"TwoRows", Result(",\n                      [0.0, 0.0, 1.0]]", "]"),
     "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" hat den falschen Typ"},
    {"FourRows", Result("[0.0, 0.0, 1.0]]", "[0.0, 0.0, 1.0], [0.0, 0.0, 1.0]]"),
     "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" hat den falschen Typ"},
    {"RowOfFour", Result("[0.0, 0.0, 1.0]]", "[0.0, 0.0, 1.0, 0.0]]"),
     "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" hat den falschen Typ"},
    {"NestedElement", Result("[0.0, 0.0, 1.0]]", "[0.0, 0.0, [1.0]]]"),
     "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" hat den falschen Typ"},
    {"RowAsObject", Result("[0.0, 0.0, 1.0]]", "{\"a\": 0.0, \"b\": 0.0, \"c\": 1.0}]"),
     "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" hat den falschen Typ"},
    {"CentroidAsObject", Result("[1000.5, 2000.25, 100.125]", "{\"x\": [1000.5, 2000.25, 100.125]}"),
     "Ergebnisdatei ungültig: Schlüssel \"start_centroid_m\" hat den falschen Typ"},
    {"VersionBeyondTheIntegers", Result("\"version\": 1", "\"version\": 18446744073709551617"),
     "Ergebnisdatei ungültig: Schlüssel \"version\" hat den falschen Typ"},
    // 2^64 − 1 is an integer, but not 1.
    {"LargestUnsignedVersion", Result("\"version\": 1", "\"version\": 18446744073709551615"),
     "Ergebnisdatei ungültig: Schlüssel \"version\" hat einen unbekannten Wert"},
    // A key given twice counts with its last value.
    {"ScaleGivenAgainAsText", Result("\"other\"", "\"scale\": \"1\", \"other\""),
     "Ergebnisdatei ungültig: Schlüssel \"scale\" hat den falschen Typ"},
    {"CentroidGivenAgainShort", Result("\"other\"", "\"start_centroid_m\": [1, 2], \"other\""),
     "Ergebnisdatei ungültig: Schlüssel \"start_centroid_m\" hat den falschen Typ"},
    {"FormatGivenAgainWrong", Result("\"other\"", "\"format\": \"orthavion\", \"other\""),
     "Ergebnisdatei ungültig: Schlüssel \"format\" hat einen unbekannten Wert"},
    // Keys of nested objects are not the result's keys.
    {"ScaleOnlyNested", Result("\"scale\"", "\"s\": {\"scale\": 1}, \"t\""),
     "Ergebnisdatei ungültig: Schlüssel \"scale\" fehlt"},
    // A number too large for a double names the key of the result it stands
    // in, however deep, and the missing format when there is no object.
    {"InfiniteScale", Result("1.0000123456789012", "1e400"),
     "Ergebnisdatei ungültig: Schlüssel \"scale\" enthält keine endliche Zahl"},
    {"InfiniteAfterANestedKey", Result("\"keys a reader does not know are left alone\"",
                                       "[{\"id\": \"P1\"}, -1e400]"),
     "Ergebnisdatei ungültig: Schlüssel \"other\" enthält keine endliche Zahl"},
    {"InfiniteInANestedObject", Result("\"keys a reader does not know are left alone\"",
                                       "[{\"residual_m\": [0.5, 1e400]}]"),
     "Ergebnisdatei ungültig: Schlüssel \"other\" enthält keine endliche Zahl"},
    {"InfiniteInAnArray", "[1e400]", "Ergebnisdatei ungültig: Schlüssel \"format\" fehlt"},
    {"InfiniteInAnObjectInAnArray", "[{\"scale\": 1e400}]",
     "Ergebnisdatei ungültig: Schlüssel \"format\" fehlt"},
    {"InfiniteAlone", "1e400", "Ergebnisdatei ungültig: Schlüssel \"format\" fehlt"},
    {"TextAlone", "\"orthavion-result\"", "Ergebnisdatei ungültig: Schlüssel \"format\" fehlt"},
    {"TrailingBytes", Result() + "x", "Ergebnisdatei ungültig: kein JSON (Byte " +
                                          std::to_string(Result().size() + 1) + ")"},
};

// Names the case in failure output instead of printing its long text.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class ResultReaderHostileTest : public ::testing::TestWithParam<HostileCase> {};

// The whole message must match, not just its beginning.
TEST_P(ResultReaderHostileTest, IsRefusedNamingTheKey) {
  EXPECT_EQ(ErrorText([] { ParseResultTransformation(GetParam().text); }), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ResultReaderHostileTest, ::testing::ValuesIn(kHostile),
                         testsupport::CaseName());

// A 90° turn about X has determinant +1, so it passes the rotation check and fails only on the
// model. Horizontal5 also keeps the non-unit scale, which that model allows.
TEST(ResultReaderTest, AHorizontalModelMustTurnAboutTheVerticalOnly) {
  // A turn about X labelled horizontal5.
  const std::string text = Result("\"similarity7\"", "\"horizontal5\"");
  const std::string tilted = R"([[1.0, 0.0, 0.0], [0.0, 0.0, -1.0], [0.0, 1.0, 0.0]])";
  std::string t = text;
  // from is where the matrix starts. to lies just past the "]]" that closes it; the +2 covers both
  // brackets.
  const std::size_t from = t.find("[[-0.866"), to = t.find("]]", from) + 2;
  t.replace(from, to - from, tilted);
  EXPECT_EQ(ErrorText([&] { ParseResultTransformation(t); }),
            "Ergebnisdatei ungültig: Schlüssel \"rotation_matrix\" passt nicht zum Modell");
}

// The file is read a block at a time: every outcome is the text's, also
// when the bytes that decide it straddle the border of two blocks.
TEST_P(ResultReaderHostileTest, FromAFileAsFromItsText) {
  testsupport::TestDir dir;
  // With 65,536-byte blocks, 65,530 and 131,060 leading blanks put the text's first bytes 6 and 12
  // bytes before the first and second borders.
  for (const std::size_t blanks : {std::size_t{0}, std::size_t{65'530}, std::size_t{131'060}}) {
    SCOPED_TRACE(blanks);
    const std::string text = std::string(blanks, ' ') + GetParam().text;
    const std::string file = dir.write("ergebnis.json", text);
    // Byte positions in messages shift with the padding. The expectation is therefore taken from
    // the padded text, not from the table, and it must be non-empty so that every case still
    // fails.
    const std::string expected = ErrorText([&] { ParseResultTransformation(text); });
    ASSERT_NE(expected, "");
    EXPECT_EQ(ErrorText([&] { orthavion::ReadResultTransformation(file); }), expected);
  }
}

TEST(ResultReaderTest, AKeyGivenTwiceCountsWithItsLastValue) {
  // The early duplicates hold a null scale and an empty matrix. The valid values later in the text
  // replace them, so the earlier values are never checked.
  const std::string text =
      Result("\"format\"", "\"scale\": null, \"rotation_matrix\": [], \"format\"");
  EXPECT_EQ(ParseResultTransformation(text).scale, 1.0000123456789012);
  // A later scale of 2 and a later horizontal5 replace the first values.
  const std::string later =
      Result("\"other\"", "\"scale\": 2, \"model\": \"horizontal5\", \"other\"");
  const orthavion::Transformation t = ParseResultTransformation(later);
  EXPECT_EQ(t.scale, 2.0);
  EXPECT_EQ(t.model, orthavion::Model::Horizontal5);
}

// The 200,000 blanks inside "other" make the file span several blocks.
TEST(ResultReaderTest, AResultBeyondABlockComesBackExactly) {
  testsupport::TestDir dir;
  std::string text = Result("\"keys a reader does not know are left alone\"",
                            "[" + std::string(200'000, ' ') + "\"far\"]");
  // The scale's digits straddle the first border of 64 KiB.
  text.insert(0, 65'536 - text.find("1.0000123456789012") - 5, ' ');
  // With n blanks inserted, the scale starts at byte 65,531. Its first five characters "1.000" end
  // the first block and the remaining digits begin the second.
  const orthavion::Transformation t =
      orthavion::ReadResultTransformation(dir.write("ergebnis.json", text));
  EXPECT_EQ(t.scale, 1.0000123456789012);
  EXPECT_EQ(t.targetCentroid[0], 4501234.567891234);
}

// /dev/null opens, but it is a device. It must be refused as not a regular file rather than parsed
// as empty text.
TEST(ResultReaderTest, ADeviceIsNoResultFile) {
  EXPECT_EQ(ErrorText([] { orthavion::ReadResultTransformation("/dev/null"); }),
            "Keine reguläre Datei: /dev/null");
}

// A missing file gives the I/O text with the path in German quotes on a second line. A file
// written into the same directory then reads back normally.
TEST(ResultReaderTest, AFileThatCannotBeReadGivesTheIoText) {
  testsupport::TestDir dir;
  EXPECT_EQ(ErrorText([&] { orthavion::ReadResultTransformation(dir.file("fehlt.json")); }),
            "Datei nicht gefunden\nDatei: „" + dir.file("fehlt.json") + "“");
  const std::string file = dir.write("ergebnis.json", Result());
  EXPECT_EQ(orthavion::ReadResultTransformation(file).scale, 1.0000123456789012);
}

}  // namespace
