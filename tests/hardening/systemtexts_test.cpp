// The fuzz targets judge a failed command by their own list of the system's
// error texts, written independently of the program's catalogue; the two
// must agree, or a fuzz run would pass a wrong text or flag a right one.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "base/texts.h"
#include "carry/carrytexts.h"
#include "estimation/estimationtexts.h"
#include "points/pointstexts.h"
#include "points/recordfile.h"
#include "protocol/protocoltexts.h"
#include "fuzz/systemtexts.h"

namespace {

namespace texts = orthavion::texts;

// Comparing as sets ignores order and duplicates in the fuzz list, but any text on only one side
// fails.
TEST(SystemTextsTest, TheFuzzTargetsListTheCataloguesCommandErrors) {
  const std::set<std::string_view> catalogue = {
      texts::kInvalidOperation, texts::kDivisionByZero, texts::kOverflow,
      texts::kFileNotFound,     texts::kInvalidFileName, texts::kTooManyOpenFiles,
      texts::kAccessDenied,     texts::kStreamNotSaved,
  };
  // std::begin and std::end also take a plain array, so the list's declared form does not matter
  // here.
  const std::set<std::string_view> fuzz(std::begin(fuzzcheck::kFixedErrorTexts),
                                        std::end(fuzzcheck::kFixedErrorTexts));
  EXPECT_EQ(fuzz, catalogue);
}

// The refusals for LAS and PLY scans that carry no variable part, compared as whole sets like the
// command errors.
TEST(SystemTextsTest, TheFuzzTargetsListTheScanRefusals) {
  const std::set<std::string_view> catalogue = {
      texts::kLasNotLas,        texts::kLasHeaderCut,      texts::kLasCompressed,
      texts::kLasBadScale,      texts::kLasBadOffset,      texts::kLasOutOfRange,
      texts::kPlyNotPly,        texts::kPlyHeaderEnd,      texts::kPlyNoVertex,
      texts::kPlyNoCoordinates, texts::kPlyVertexList,     texts::kPlyCoordinateType,
      texts::kPlyFieldsMissing, texts::kPlyLineTooLong,
  };
  const std::set<std::string_view> fuzz(std::begin(fuzzcheck::kScanErrorTexts),
                                        std::end(fuzzcheck::kScanErrorTexts));
  EXPECT_EQ(fuzz, catalogue);
}

// These texts carry numbers or quoted words, so the fuzz check must recognise them by their form,
// not by equality with a fixed list.
TEST(SystemTextsTest, TheFuzzTargetsAcceptTheScanRefusalsThatNameWhatIsWrong) {
  const std::string built[] = {
      texts::LasVersionText(2, 0),
      texts::LasHeaderSizeText(227, 4, 375),
      texts::LasPointFormatText(11),
      texts::LasRecordLengthText(20, 3, 34),
      texts::LasPointsBeforeVlrsText(100, 227),
      texts::LasPointsPastEndText(1000000, 36437),
      texts::LasPointsMissingText(3, 2000),
      texts::LasVlrPastPointsText(1),
      texts::LasEvlrPastEndText(2),
      texts::LasEvlrsBeforeEndText(400, 1035),
      texts::PlyFormatText("format binary_middle_endian 1.0"),
      texts::PlyTypeText("float128"),
      texts::PlyHeaderLineText("element vertex many"),
      texts::PlyRecordsMissingText(3, 10, "vertex"),
      texts::PlyListLengthText(-1, "face"),
      texts::PlyNotNumberText("abc"),
  };
  for (const std::string& text : built) {
    EXPECT_TRUE(fuzzcheck::IsSystemErrorText(text)) << text;
    // The same text must still pass with a second line naming the file.
    EXPECT_TRUE(fuzzcheck::IsSystemErrorText(text + "\n" + texts::ConcernsFileText("„/tmp/scan.las“")))
        << text;
  }
  // Fragments of such texts without their full sentence must not pass.
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText("LAS-Version 2.0"));
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText("Punktlänge"));
}

TEST(SystemTextsTest, TheFuzzTargetsAcceptTheCataloguesBuiltMessages) {
  // A built message: the catalogue's prefix followed by a code.
  EXPECT_TRUE(fuzzcheck::IsSystemErrorText(std::string(texts::kIoErrorPrefix) + "28"));
  EXPECT_TRUE(fuzzcheck::IsSystemErrorText(
      texts::CannotCreateText("/tmp/a b/Trafoprotokoll.txt", texts::kReasonAccessDenied)));
  EXPECT_TRUE(fuzzcheck::IsSystemErrorText(
      texts::CannotOpenText("/tmp/modell.obj", texts::kReasonFileNotFound)));
  // A carried file's error with the file or the record it concerns.
  const std::string quoted = "„/tmp/a b/modell.obj“";
  for (const std::string& concern :
       {texts::ConcernsFileText(quoted), texts::ConcernsLineText(12, quoted),
        texts::ConcernsRecordText(7, quoted)}) {
    SCOPED_TRACE(concern);
    // The same second line passes after kOverflow but not after kAskShorten, so the first line is
    // judged too.
    EXPECT_TRUE(fuzzcheck::IsSystemErrorText(std::string(texts::kOverflow) + "\n" + concern));
    EXPECT_FALSE(fuzzcheck::IsSystemErrorText(std::string(texts::kAskShorten) + "\n" + concern));
  }
  // A run's error with the count of its control points, or naming a file
  // without a name by its role.
  for (const std::string& concern :
       {texts::TooFewControlPointsText(2, 0, 3), texts::TooFewControlPointsText(1, 0, 3),
        texts::TooFewControlPointsText(0, 4, 3), texts::ControlPointsOnALineText(4, 1, 3),
        texts::NoFileNameText(texts::kRoleStartFile), texts::NoFileNameText(texts::kRoleResultFile)}) {
    // Each concern line follows kInvalidOperation, as the run's errors are built.
    SCOPED_TRACE(concern);
    EXPECT_TRUE(
        fuzzcheck::IsSystemErrorText(std::string(texts::kInvalidOperation) + "\n" + concern));
  }
  // These imitate the control-point text but differ from what TooFewControlPointsText builds, for
  // example a count written as a word. They must be rejected.
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText(std::string(texts::kInvalidOperation) +
                                            "\n2 Passpunkte, mindestens drei nötig"));
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText(std::string(texts::kInvalidOperation) +
                                            "\n2 Passpunkte (ausgeschlossen), mindestens 3 nötig"));
  // A line number that is not a number, or a quoted file without its "Zeile" part, must not pass.
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText(std::string(texts::kOverflow) + "\nZeile x in " + quoted));
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText(std::string(texts::kOverflow) + "\n" + quoted));
  for (int missing = 1; missing <= 4; ++missing)
    EXPECT_TRUE(fuzzcheck::IsSystemErrorText(
        texts::MissingFieldsText(7, "start.txt", orthavion::kPointFields, missing)))
        << missing;
  // The value has a letter O among its digits, as a mistyped coordinate would.
  EXPECT_TRUE(fuzzcheck::IsSystemErrorText(texts::NotANumberText(12, "/tmp/a b/ziel.txt", "5626O39.895")));
  EXPECT_TRUE(fuzzcheck::IsSystemErrorText(texts::NotAnIntegerText(1, "„x“: y", "1.5")));
  // A text of the catalogue that no run or OBJ command ends with.
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText(texts::kAskShorten));
  // A catalogue text that no command ends with is still rejected.
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText(
      texts::RepeatedNumbersText("start.txt", {"12", "17"}, 2)));
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText("Zeile 0 in „a“: Z fehlt (erwartet: PNR NIV X Y Z)"));
  EXPECT_FALSE(fuzzcheck::IsSystemErrorText("Zeile 3 in „a“: W fehlt"));
}

}  // namespace
