// A start file of 100,000 points: the window's run and the batch program
// list and transform them all.
#include <gtest/gtest.h>

#include "hardening/hardeningsupport.h"
#include "hardening/program.h"
#include "points/pointfiles.h"
#include "support/errortext.h"
#include "text/codepage.h"

using hardening::Entries;
using hardening::Lines;
using testsupport::ErrorText;
using testsupport::ReadBytes;
using testsupport::TestDir;

namespace {

constexpr int kPoints = 100'000;

/// `text` right-aligned in `width` characters (ASCII).
std::string Right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

/// Point i of the start file: "N<i> 7 <i> <2i> -3", and its listing line.
std::string Record(int i) {
  return "N" + std::to_string(i) + " 7 " + std::to_string(i) + " " + std::to_string(2 * i) +
         " -3\n";
}
std::string Listing(int i) {
  const std::string nr = "N" + std::to_string(i);
  return nr + std::string(14 - nr.size(), ' ') + "     7 " + Right(std::to_string(i) + ".000", 12) +
         " " + Right(std::to_string(2 * i) + ".000", 12) + "       -3.000";
}

/// The start file: the four control points, then the 100,000 new points.
std::string StartFile() {
  std::string bytes(hardening::kFourStart);
  for (int i = 1; i <= kPoints; ++i) bytes += Record(i);
  return bytes;
}

class ManyPointsTest : public ::testing::Test {
protected:
  void SetUp() override {
    start = dir.write("start.txt", startBytes);
    target = dir.write("ziel.txt", hardening::kFourTarget);
    earlier = dir.write("Trafoprotokoll.txt", "alt\r\n");
  }

  static inline const std::string startBytes = StartFile();
  TestDir dir;
  std::string start, target, earlier;
};

TEST_F(ManyPointsTest, TheWindowsRunHoldsEveryLineTheBatchProgramWrites) {
  // The window's run has no limit of its own: its protocol is the batch
  // program's, line for line.
  orthavion::RunState state;
  orthavion::TransformationRun(state, start, target);
  const std::string saved = ReadBytes(earlier);
  const hardening::ProgramResult r = hardening::RunBatch({start, target}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(state.protocol);
  ASSERT_GT(lines.size(), 2u + 4 + kPoints);
  EXPECT_EQ(lines[2 + 4 + kPoints - 1], Listing(kPoints));
  EXPECT_EQ(lines, hardening::SplitLines(r.out));
  EXPECT_EQ(ReadBytes(earlier), saved) << "the same protocol file";
  EXPECT_EQ(ReadBytes(start), startBytes);
}

TEST_F(ManyPointsTest, TheBatchProgramListsAndTransformsThemAll) {
  const hardening::ProgramResult r = hardening::RunBatch({"start.txt", "ziel.txt"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = hardening::SplitLines(r.out);
  ASSERT_GT(lines.size(), 2u + 4 + kPoints);
  EXPECT_EQ(lines[2 + 4 + kPoints - 1], Listing(kPoints));
  EXPECT_EQ(lines[2 + 4 + kPoints], "Zielsystem: ziel.txt");
  const auto newPoints = std::find(lines.begin(), lines.end(), "Transformierte Neupunkte");
  ASSERT_NE(newPoints, lines.end());
  EXPECT_EQ(lines.end() - newPoints, 2 + kPoints) << "the titles and every new point";
  EXPECT_TRUE(lines.back().starts_with("N100000 ")) << lines.back();

  // The protocol file holds the same lines, in Windows-1252 with CR LF.
  std::string saved;
  for (const std::string& line : lines) {
    orthavion::AppendAnsi(saved, line);
    saved += "\r\n";
  }
  EXPECT_EQ(ReadBytes(earlier), saved);
  EXPECT_EQ(ReadBytes(start), startBytes);
}

}  // namespace
