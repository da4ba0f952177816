// The OBJ command on whole files: line ends in and out, the end of the
// input (empty file, final line break or none, 0x1A), the status texts, the
// question and the throttled progress.
#include <gtest/gtest.h>

#include <filesystem>

#include "carry/objtestsupport.h"
#include "support/casename.h"

using objtest::Shown;

namespace {

// The expected output of "v 11 22 33" once shortened: each coordinate right-aligned with six
// decimals, followed by a trailing blank, and the line then ends with CR LF.
const std::string kV = "v      11.000000      22.000000      33.000000 ";  // "v 11 22 33" shortened

struct FileCase {
  const char* name;
  std::string input;
  std::string output;
  // Counts every line feed of the input, including those after a 0x1A byte. In "EndOfFileByte"
  // this gives 3, although only two lines are written.
  std::int64_t lineFeeds;  // the count shown in the status text
  int vertices;            // the vertex lines transformed
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ObjFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ObjFileTest, WritesCrLfLinesAndShowsTheCount) {
  const FileCase& c = GetParam();
  Shown shown;
  EXPECT_EQ(objtest::TransformBytes(objtest::ExampleState(), c.input, true, &shown), c.output);
  // Every written line ends in CR LF, so counting '\n' in the output gives the records written.
  // For "NoFinalLineBreak" the first status text says 1, but the final text says 2.
  const std::int64_t lines = std::count(c.output.begin(), c.output.end(), '\n');
  EXPECT_EQ(shown.statuses,
            (std::vector<std::string>{
                "Dateigröße ermitteln", std::to_string(c.lineFeeds) + " Datensätze, bitte warten",
                "OBJ-Datei transformiert: " + std::to_string(c.vertices) + " Eckpunkte, " +
                    std::to_string(lines) + " Datensätze; Koordinaten gekürzt: X − 1000000, Y − " +
                    "2000000"}));
  // The question is asked once per run, even for an empty file.
  EXPECT_EQ(shown.questions, 1);
}

// Traced cases: a CR not followed by LF is dropped, so "f 1\r2 3" becomes "f 12 3". A 0x1A byte
// ends the output, but the later line feeds still count. A leading byte-order mark is copied ahead
// of the first line.
INSTANTIATE_TEST_SUITE_P(
    Files, ObjFileTest,
    ::testing::Values(
        FileCase{"Lf", "v 11 22 33\nf 1 2 3\n", kV + "\r\nf 1 2 3\r\n", 2, 1},
        FileCase{"CrLf", "v 11 22 33\r\nf 1 2 3\r\n", kV + "\r\nf 1 2 3\r\n", 2, 1},
        FileCase{"Empty", "", "", 0, 0},
        FileCase{"NoFinalLineBreak", "f 1 2 3\nv 11 22 33", "f 1 2 3\r\n" + kV + "\r\n", 1, 1},
        FileCase{"EmptyLastLine", "f 1 2 3\n\n", "f 1 2 3\r\n\r\n", 2, 0},
        FileCase{"LoneCrDropped", "f 1\r2 3\nv 11 22 33\r", "f 12 3\r\n" + kV + "\r\n", 1, 1},
        FileCase{"EndOfFileByte", std::string("f 1 2 3\nv 11 22 33\x1A\nv 1 2 3\n"),
                 "f 1 2 3\r\n" + kV + "\r\n", 3, 1},
        FileCase{"EndOfFileByteFirst", std::string("\x1A" "f 1 2 3\n"), "", 1, 0},
        // A byte-order mark is copied and is no part of the first line.
        FileCase{"ByteOrderMark", "\xEF\xBB\xBFv 11 22 33\n", "\xEF\xBB\xBF" + kV + "\r\n", 1, 1},
        FileCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", "\xEF\xBB\xBF", 0, 0},
        FileCase{"ByteOrderMarkOfALine", "\xEF\xBB\xBF\n", "\xEF\xBB\xBF\r\n", 1, 0}),
    testsupport::CaseName());

// The question comes after both status texts and the first progress report. At that point the
// output exists only as a second, temporary entry in the folder. The answer false keeps the shift
// of X and Y in the written line.
TEST(ObjFileTest, AsksOnceWhenBothFilesAreOpen) {
  testsupport::TestDir dir;
  const std::string in = dir.write("in.obj", "v 11 22 33\n");
  const std::string out = dir.file("out.obj");
  Shown shown;
  orthavion::CommandView view = objtest::RecordingView(shown, false);
  view.askShorten = [&] {
    ++shown.questions;
    EXPECT_EQ(shown.statuses.size(), 2u) << "after the count";
    EXPECT_EQ(shown.progress.size(), 1u) << "after the progress is shown";
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 2) << "the input and the output being written";
    EXPECT_FALSE(std::filesystem::exists(out)) << "the output appears when complete";
    return false;
  };
  orthavion::TransformObj(objtest::ExampleState().TransformationInForce(), in, out, view);
  EXPECT_EQ(shown.questions, 1);
  EXPECT_EQ(testsupport::ReadBytes(out), "v 1000011.000000 2000022.000000      33.000000 \r\n");
}

struct ProgressCase {
  const char* name;
  std::string input;
  std::int64_t maximum;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ObjProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// The first report is (0, maximum). Positions then strictly grow, with the same maximum
// throughout.
TEST_P(ObjProgressTest, ReportsAFewHundredGrowingPositionsWithinTheMaximum) {
  const ProgressCase& c = GetParam();
  Shown shown;
  objtest::TransformBytes(objtest::ExampleState(), c.input, false, &shown);
  ASSERT_FALSE(shown.progress.empty());
  // The maximum is the line-feed count: "a\nb\nc\nd" has four lines but a maximum of 3.
  EXPECT_EQ(shown.progress.front(), std::make_pair(std::int64_t{0}, c.maximum));
  EXPECT_LE(shown.progress.size(), 260u);
  for (std::size_t i = 1; i < shown.progress.size(); ++i) {
    EXPECT_GT(shown.progress[i].first, shown.progress[i - 1].first);
    EXPECT_EQ(shown.progress[i].second, c.maximum);
  }
  EXPECT_LE(shown.progress.back().first, c.maximum);
  // The last position lies within half a percent of the maximum. For 100000 that means at least
  // 99500. For 3, integer division gives 0, so the last position must be exactly 3.
  EXPECT_GE(shown.progress.back().first, c.maximum - c.maximum / 200);
}

// Concatenates n copies of line; an n of zero or less gives an empty string.
std::string Repeated(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ObjProgressTest,
    ::testing::Values(ProgressCase{"ManyLines", Repeated("v 1 2 3\nf 1 2 3\n", 50000), 100000},
                      ProgressCase{"OneLineMoreThanLineFeeds", "a\nb\nc\nd", 3}),
    testsupport::CaseName());

}  // namespace
