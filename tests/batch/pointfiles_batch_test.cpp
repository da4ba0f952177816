// The batch program on point files edited from the shipped examples: tabs and
// blank lines leave the golden protocols as they are; a line that is no point
// record ends the run with exit code 1, the line, file and field named on
// standard error, the protocol as far as it got on standard output and no
// protocol file; point numbers that occur twice in a file are named on
// standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/batchrun.h"
#include "support/casename.h"
#include "support/testdir.h"
#include "text/codepage.h"

using testsupport::CopyExamples;
using testsupport::ReadBytes;
using testsupport::RunBatch;
using testsupport::TestDir;

namespace {

const std::string kExamples = ORTHAVION_SOURCE_DIR "/examples/";
const std::string kGolden = ORTHAVION_TEST_DATA "/golden/";

/// The lines of a file whose lines end in CR LF (or LF).
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t lf = bytes.find('\n', begin);
    if (lf == std::string::npos) lf = bytes.size();
    std::string line = bytes.substr(begin, lf - begin);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    begin = lf + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

/// A change to the lines of an example file.
using Edit = std::function<void(std::vector<std::string>&)>;

void Unchanged(std::vector<std::string>&) {}

/// The example file `name` with `edit` applied, written into `dir`.
void WriteEdited(const TestDir& dir, const std::string& name, const Edit& edit) {
  std::vector<std::string> lines = LinesOf(ReadBytes(kExamples + name));
  edit(lines);
  dir.write(name, Joined(lines));
}

/// The first `count` lines of the golden protocol `golden` as the batch
/// program prints them: UTF-8, LF.
std::string PrintedLines(const std::string& golden, std::size_t count) {
  const std::vector<std::string> lines = LinesOf(ReadBytes(kGolden + golden));
  std::string out;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i)
    out += orthavion::DecodeAnsi(lines[i]) + "\n";
  return out;
}

/// Every blank of each line a tab, and blank lines before, between and
/// after the records.
void TabsAndBlankLines(std::vector<std::string>& lines) {
  std::vector<std::string> edited = {"", " \t "};
  for (std::string line : lines) {
    for (char& c : line)
      if (c == ' ') c = '\t';
    edited.push_back("\t" + line + " \t");
    edited.push_back(edited.size() % 3 == 0 ? "" : "\t");
  }
  edited.push_back("");
  edited.push_back("");
  lines = edited;
}

struct ExampleCase {
  const char* name;
  const char* start;
  const char* target;
  const char* golden;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

class TabsAndBlankLinesTest : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(TabsAndBlankLinesTest, KeepTheGoldenProtocol) {
  const ExampleCase& c = GetParam();
  TestDir dir;
  WriteEdited(dir, c.start, TabsAndBlankLines);
  WriteEdited(dir, c.target, TabsAndBlankLines);
  const testsupport::BatchResult r = RunBatch(dir, std::string(c.start) + " " + c.target);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(dir.file("Trafoprotokoll.txt")), ReadBytes(kGolden + c.golden));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TabsAndBlankLinesTest,
    ::testing::Values(ExampleCase{"DecimalPoint", "startsystem.txt", "zielsystem.txt",
                                  "example-protocol.txt"},
                      ExampleCase{"DecimalComma", "startsystem-komma.txt", "zielsystem-komma.txt",
                                  "example-komma-protocol.txt"}),
    testsupport::CaseName());

/// A bad line in one of the example files (decimal point).
struct BadLineCase {
  const char* name;
  Edit start, target;
  std::string error;          ///< standard error without its line break
  std::size_t printedLines;   ///< the golden protocol's lines before the error
};

void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.name; }

const BadLineCase kBadLineCases[] = {
    {"LetterOInTheTargetsY",
     Unchanged,
     [](std::vector<std::string>& l) { l[2] = "103 1 4513733.096 5626O39.895 418.037"; },
     "Zeile 3 in „zielsystem.txt“: „5626O39.895“ ist keine Zahl", 2 + 11 + 2 + 2},
    // The blank lines count: the fifth record stands in line 7.
    {"BadZAfterBlankLinesInTheStart",
     [](std::vector<std::string>& l) {
       l[4] = "105 0 1250.004 2250.777 125.66O";
       l.insert(l.begin() + 4, {"", " \t "});
     },
     Unchanged, "Zeile 7 in „startsystem.txt“: „125.66O“ ist keine Zahl", 2 + 4},
    {"FieldsMissingInTheTarget", Unchanged,
     [](std::vector<std::string>& l) { l[7] = "108 1 4513906.939"; },
     "Zeile 8 in „zielsystem.txt“: Y und Z fehlen (erwartet: PNR NIV X Y Z)", 2 + 11 + 2 + 7},
    {"NoIntegerAsNiv",
     [](std::vector<std::string>& l) { l[0] = "101 O 1012.345 2034.567 101.234"; }, Unchanged,
     "Zeile 1 in „startsystem.txt“: „O“ ist keine ganze Zahl", 2},
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLineTest, EndsTheRunNamingLineFileAndField) {
  const BadLineCase& c = GetParam();
  TestDir dir;
  WriteEdited(dir, "startsystem.txt", c.start);
  WriteEdited(dir, "zielsystem.txt", c.target);
  for (const char* options : {"", " --json r.json"}) {
    SCOPED_TRACE(options);
    const testsupport::BatchResult r =
        RunBatch(dir, std::string("startsystem.txt zielsystem.txt") + options);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.error + "\n");
    EXPECT_EQ(r.out, PrintedLines("example-protocol.txt", c.printedLines));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Trafoprotokoll.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("r.json")));
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, BadLineTest, ::testing::ValuesIn(kBadLineCases),
                         testsupport::CaseName());

/// Point numbers that occur twice in a file.
struct RepeatCase {
  const char* name;
  Edit start, target;
  std::string options;
  int exitCode;
  std::string err;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

void Repeat105(std::vector<std::string>& l) { l.push_back(l[4]); }

const RepeatCase kRepeatCases[] = {
    {"OneNumberInTheStart", Repeat105, Unchanged, "", 0,
     "Doppelte Punktnummer in „startsystem.txt“: 105\n"},
    {"InBothFiles",
     [](std::vector<std::string>& l) {
       l.push_back(l[8]);
       l.push_back(l[0]);
       l.push_back(l[8]);
     },
     [](std::vector<std::string>& l) { l.insert(l.begin(), "108 7 1 2 3"); }, "", 0,
     "Doppelte Punktnummern in „startsystem.txt“: 2001, 101\n"
     "Doppelte Punktnummer in „zielsystem.txt“: 108\n"},
    {"AdjustedRun", Repeat105, Unchanged, "--json r.json --statistics", 0,
     "Doppelte Punktnummer in „startsystem.txt“: 105\n"},
    // The start file is read to its end, the target is not.
    {"BeforeAnErrorInTheTarget", Repeat105,
     [](std::vector<std::string>& l) {
       l.push_back(l[0]);
       l.push_back("109 1 x 2 3");
     },
     "", 1,
     "Doppelte Punktnummer in „startsystem.txt“: 105\n"
     "Zeile 10 in „zielsystem.txt“: „x“ ist keine Zahl\n"},
    {"BeforeAUsageError", Repeat105, Unchanged, "--exclude 2001", 2,
     "Doppelte Punktnummer in „startsystem.txt“: 105\nKein Passpunkt: 2001 (--exclude)\n"},
};

class RepeatTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatTest, NamesTheNumbersOnStandardError) {
  const RepeatCase& c = GetParam();
  TestDir dir;
  WriteEdited(dir, "startsystem.txt", c.start);
  WriteEdited(dir, "zielsystem.txt", c.target);
  const testsupport::BatchResult r = RunBatch(dir, "startsystem.txt zielsystem.txt " + c.options);
  EXPECT_EQ(r.exitCode, c.exitCode);
  // A usage error shows the usage after the message.
  EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
  if (c.exitCode != 2) {
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(std::filesystem::exists(dir.file("Trafoprotokoll.txt")), c.exitCode == 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, RepeatTest, ::testing::ValuesIn(kRepeatCases),
                         testsupport::CaseName());

// The last record of a repeated number counts, and every record is listed:
// the protocol is that of the examples with the start's 105 moved to the
// end, plus its first listing line.
TEST(RepeatTest, TheLastRecordCountsAndEveryRecordIsListed) {
  TestDir dir;
  WriteEdited(dir, "startsystem.txt", [](std::vector<std::string>& l) {
    l.push_back(l[4]);
    l[4] = "105 9 1 2 3";
  });
  WriteEdited(dir, "zielsystem.txt", Unchanged);
  const testsupport::BatchResult r = RunBatch(dir, "startsystem.txt zielsystem.txt");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "Doppelte Punktnummer in „startsystem.txt“: 105\n");
  std::string expected = PrintedLines("example-protocol.txt", 1000);
  const std::size_t listing = expected.find("105                0     1250.004");
  ASSERT_NE(listing, std::string::npos);
  const std::string line105 = expected.substr(listing, expected.find('\n', listing) + 1 - listing);
  expected.erase(listing, line105.size());
  expected.insert(listing, "105                9        1.000        2.000        3.000\n");
  const std::size_t target = expected.find("Zielsystem: ");
  expected.insert(target, line105);
  EXPECT_EQ(r.out, expected);
}

}  // namespace
