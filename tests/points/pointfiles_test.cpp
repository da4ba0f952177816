#include "points/pointfiles.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/decimalseparator.h"
#include "base/error.h"
#include "base/fpcheck.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace orthavion {
namespace {

const std::string kHeader = "Punktnummer            X            Y            Z";

using testsupport::ErrorText;
using namespace std::string_literals;

std::vector<std::string> Lines(const Protocol& protocol) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < protocol.Count(); ++i) lines.emplace_back(protocol.Line(i));
  return lines;
}

/// A point record as a tuple, so whole entries compare and print at once.
using Entry = std::tuple<std::string, std::int32_t, double, double, double, double, double,
                         double, bool, bool>;

Entry Fields(const TPunktTyp& p) {
  return {p.NR, p.NIV, p.XS, p.YS, p.ZS, p.XZ, p.YZ, p.ZZ, p.Passpunkt, p.IstStartsystem};
}

std::vector<Entry> Table(const PointTable& table) {
  std::vector<Entry> entries;
  for (std::int32_t i = 0; i < table.size(); ++i) entries.push_back(Fields(table[i]));
  return entries;
}

class PointFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetDecimalSeparator('.');
    ClearFpErrors();
  }

  testsupport::TestDir dir;
  RunState state;
};

struct ListingRow {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;
};

const ListingRow kListingRows[] = {
    {"decimal point and decimal comma",
     "P1 0 100 200 300\nP2 5 1,5 2,5 3,5\n",
     {"P1                 0      100.000      200.000      300.000",
      "P2                 5        1,500        2,500        3,500"}},
    // The line is written with the separator of its Z field.
    {"comma in X and Y, not in Z", "P3 0 1,5 2,5 3",
     {"P3                 0        1.500        2.500        3.000"}},
    {"point in X and Y, comma in Z", "P6 1 1.5 2.5 3,5",
     {"P6                 1        1,500        2,500        3,500"}},
    // An empty file, and lines that are empty or hold only blanks and tabs,
    // give no record and no listing line.
    {"empty file", "", {}},
    {"tab-separated line", "P1\t0\t1\t2\t3",
     {"P1                 0        1.000        2.000        3.000"}},
    {"tabs and blanks mixed, with decimal commas", "\tP5 \t-2\t\t1,25 \t2,5\t3,75\t\r\n",
     {"P5                -2        1,250        2,500        3,750"}},
    {"spaces around and between the fields", "   P4   7   1   2   3   ",
     {"P4                 7        1.000        2.000        3.000"}},
    {"final empty line", "A 1 1 1 1\n\n",
     {"A                  1        1.000        1.000        1.000"}},
    {"empty and blank lines between and around records",
     "\n \nA 1 1 1 1\r\n\r\n\t\nB 2 2 2 2\n \t \r\n\n",
     {"A                  1        1.000        1.000        1.000",
      "B                  2        2.000        2.000        2.000"}},
    {"only blank lines", "\n\n   \n\t\n\r\n", {}},
    {"number longer than its column", "Punkt_123456789 12 1 2 3",
     {"Punkt_123456789    12        1.000        2.000        3.000"}},
    {"NIV and coordinates that read zero", "Q 0 0 -0 0e5",
     {"Q                  0        0.000        0.000        0.000"}},
    {"hexadecimal NIV", "H $1F 1 2 3",
     {"H                 31        1.000        2.000        3.000"}},
    {"text after the fifth field", "R 1 1 2 3 4 5",
     {"R                  1        1.000        2.000        3.000"}},
    {"negative values", "N -12 -1,25 -0,0004 1e3",
     {"N                -12       -1.250        0.000     1000.000"}},
    // Windows-1252 0xDF is 'ß', 0x80 is '€'; each counts as one character.
    {"Windows-1252 point numbers", "P\xDF 0 1 2 3\n\x80 1 1 2 3\n",
     {"Pß                 0        1.000        2.000        3.000",
      "€                  1        1.000        2.000        3.000"}},
};

TEST_F(PointFilesTest, StartListing) {
  for (const ListingRow& row : kListingRows) {
    SCOPED_TRACE(row.name);
    state.protocol.Clear();
    const std::string name = dir.write("start.txt", row.bytes);
    LiesStartsystem(state, name);
    std::vector<std::string> expected = {"Startsystem: " + name, kHeader};
    expected.insert(expected.end(), row.lines.begin(), row.lines.end());
    EXPECT_EQ(Lines(state.protocol), expected);
  }
}

TEST_F(PointFilesTest, MatchesPointNumbersOfBothFiles) {
  const std::string start = dir.write("start.txt",
                                      "B 1 1 2 3\n"
                                      "A 2 4 5 6\n"
                                      "p1 3 0 0 0\n"
                                      "12 4 0 0 0\n"
                                      "B 5 7 8 9\n");
  const std::string target = dir.write("target.txt",
                                       "C 6 10 20 30\n"
                                       "A 7 40 50 60\n"
                                       "P1 8 1 1 1\n"
                                       "012 9 2 2 2\n"
                                       "B 10 70 80 90\n"
                                       "B 11 71 81 91\n"
                                       "D 12 3 3 3\n");
  LiesStartsystem(state, start);
  LiesZielsystem(state, target, {});

  // Entries in order of first appearance: the start file's numbers, then
  // the numbers only in the target file. The last occurrence in a file
  // wins; NIV of a point in both files is the target's.
  const std::vector<Entry> expected = {
      {"", 0, 0, 0, 0, 0, 0, 0, false, false},  // centroid record, created zeroed
      {"B", 11, 7, 8, 9, 71, 81, 91, true, true},
      {"A", 7, 4, 5, 6, 40, 50, 60, true, true},
      {"p1", 3, 0, 0, 0, 0, 0, 0, false, true},  // 'p1' is not 'P1'
      {"12", 4, 0, 0, 0, 0, 0, 0, false, true},  // '12' is not '012'
      {"C", 6, 0, 0, 0, 10, 20, 30, false, false},
      {"P1", 8, 0, 0, 0, 1, 1, 1, false, false},
      {"012", 9, 0, 0, 0, 2, 2, 2, false, false},
      {"D", 12, 0, 0, 0, 3, 3, 3, false, false},
  };
  EXPECT_EQ(Table(state.P), expected);

  // Every occurrence is listed; the target lists only numbers of the start.
  const std::vector<std::string> lines = {
      "Startsystem: " + start,
      kHeader,
      "B                  1        1.000        2.000        3.000",
      "A                  2        4.000        5.000        6.000",
      "p1                 3        0.000        0.000        0.000",
      "12                 4        0.000        0.000        0.000",
      "B                  5        7.000        8.000        9.000",
      "Zielsystem: " + target,
      kHeader,
      "A                  7       40.000       50.000       60.000",
      "B                 10       70.000       80.000       90.000",
      "B                 11       71.000       81.000       91.000",
  };
  EXPECT_EQ(Lines(state.protocol), lines);
}

// Two files that each end in an extra empty line once gave a control point
// "" at the origin; the empty lines are skipped now.
TEST_F(PointFilesTest, EmptyLinesAtTheEndOfBothFilesMakeNoControlPoint) {
  LiesStartsystem(state, dir.write("start.txt", "A 1 1 1 1\n\n"));
  LiesZielsystem(state, dir.write("target.txt", "A 2 2 2 2\n\n"), {});
  const std::vector<Entry> expected = {
      {"", 0, 0, 0, 0, 0, 0, 0, false, false},
      {"A", 2, 1, 1, 1, 2, 2, 2, true, true},
  };
  EXPECT_EQ(Table(state.P), expected);
  EXPECT_EQ(state.protocol.Line(state.protocol.Count() - 1),
            "A                  2        2.000        2.000        2.000");
}

TEST_F(PointFilesTest, WindowsCodePagePointNumbersMatchAsText) {
  LiesStartsystem(state, dir.write("start.txt", "P\xDF 1 1 2 3\n\x80 2 1 1 1\n"));
  LiesZielsystem(state, dir.write("target.txt", "P\xDF 3 4 5 6\n"), {});
  ASSERT_EQ(state.P.size(), 3);
  EXPECT_EQ(Fields(state.P[1]), Entry("Pß", 3, 1, 2, 3, 4, 5, 6, true, true));
  EXPECT_EQ(state.P[2].NR, "€");
  EXPECT_EQ(state.protocol.Line(state.protocol.Count() - 1),
            "Pß                 3        4.000        5.000        6.000");
}

// Thousands of points: the index that finds the entries grows many times
// while the files are read, and must keep giving the same entries in order.
TEST_F(PointFilesTest, ManyPointsKeepTheirEntriesAndOrder) {
  constexpr int kStart = 3000, kOnlyTarget = 1000;
  const auto line = [](const std::string& nr, int niv, int x, int y) {
    return nr + " " + std::to_string(niv) + " " + std::to_string(x) + " " + std::to_string(y) +
           " 0\n";
  };
  std::string start, target;
  for (int i = 1; i <= kStart; ++i) start += line("N" + std::to_string(i), i, i, 0);
  for (int i = 7; i <= kStart; i += 7) start += line("N" + std::to_string(i), -1, -i, 0);
  for (int i = kStart; i >= 1; i -= 2) target += line("N" + std::to_string(i), 0, 0, i);
  for (int j = 1; j <= kOnlyTarget; ++j) target += line("T" + std::to_string(j), 0, 0, j);
  LiesStartsystem(state, dir.write("start.txt", start));
  LiesZielsystem(state, dir.write("target.txt", target), {});

  ASSERT_EQ(state.P.size(), 1 + kStart + kOnlyTarget);
  int wrong = 0;
  for (int i = 1; i <= kStart; ++i) {
    const TPunktTyp& p = state.P[i];
    const bool repeated = i % 7 == 0, inTarget = i % 2 == 0;
    wrong += p.NR != "N" + std::to_string(i) || p.XS != (repeated ? -i : i) ||
             p.YZ != (inTarget ? i : 0) || p.Passpunkt != inTarget || !p.IstStartsystem;
  }
  for (int j = 1; j <= kOnlyTarget; ++j) {
    const TPunktTyp& p = state.P[kStart + j];
    wrong += p.NR != "T" + std::to_string(j) || p.YZ != j || p.Passpunkt || p.IstStartsystem;
  }
  EXPECT_EQ(wrong, 0);

  // The next run starts from an empty index.
  LiesStartsystem(state, dir.write("start2.txt", "M1 0 1 1 1\nN5 0 2 2 2\nM1 0 3 3 3\n"));
  const std::vector<Entry> expected = {
      {"", 0, 0, 0, 0, 0, 0, 0, false, false},
      {"M1", 0, 3, 3, 3, 0, 0, 0, false, true},
      {"N5", 0, 2, 2, 2, 0, 0, 0, false, true},
  };
  EXPECT_EQ(Table(state.P), expected);
}

TEST_F(PointFilesTest, EntryZeroIsNeverMatched) {
  state.P.ResetToCentroid();
  state.P[0].NR = "Schwerpunkt";
  state.P[0].XS = 42.0;
  LiesStartsystem(state, dir.write("start.txt", "Schwerpunkt 1 1 2 3\n"));
  ASSERT_EQ(state.P.size(), 2);
  EXPECT_EQ(Fields(state.P[0]), Entry("Schwerpunkt", 0, 42, 0, 0, 0, 0, 0, false, false));
  EXPECT_EQ(Fields(state.P[1]), Entry("Schwerpunkt", 1, 1, 2, 3, 0, 0, 0, false, true));
}

TEST_F(PointFilesTest, SecondRunDiscardsThePointsOfTheFirst) {
  LiesStartsystem(state, dir.write("start1.txt", "X 1 1 1 1\nY 2 2 2 2\n"));
  LiesZielsystem(state, dir.write("target1.txt", "Y 3 3 3 3\n"), {});
  state.P[0].NR = "Schwerpunkt";
  state.protocol.Clear();

  LiesStartsystem(state, dir.write("start2.txt", "Y 4 4 4 4\n"));
  LiesZielsystem(state, dir.write("target2.txt", "X 5 5 5 5\n"), {});

  // Entry 0 keeps its contents; Y is a new entry without the first run's
  // target coordinates; X is only in this run's target file, so not listed.
  const std::vector<Entry> expected = {
      {"Schwerpunkt", 0, 0, 0, 0, 0, 0, 0, false, false},
      {"Y", 4, 4, 4, 4, 0, 0, 0, false, true},
      {"X", 5, 0, 0, 0, 5, 5, 5, false, false},
  };
  EXPECT_EQ(Table(state.P), expected);
  EXPECT_EQ(state.protocol.Count(), 5u);
}

TEST_F(PointFilesTest, MissingTargetFileKeepsTheStartListing) {
  const std::string start = dir.write("start.txt", "A 1 1 2 3\n");
  LiesStartsystem(state, start);
  EXPECT_EQ(ErrorText([&] { LiesZielsystem(state, dir.file("missing.txt"), {}); }),
            "Datei nicht gefunden\nDatei: „" + dir.file("missing.txt") + "“");
  const std::vector<std::string> lines = {
      "Startsystem: " + start, kHeader,
      "A                  1        1.000        2.000        3.000"};
  EXPECT_EQ(Lines(state.protocol), lines);
}

TEST_F(PointFilesTest, MissingStartFileTouchesNeitherProtocolNorTable) {
  LiesStartsystem(state, dir.write("start.txt", "A 1 1 2 3\n"));
  LiesZielsystem(state, dir.write("target.txt", "B 2 4 5 6\n"), {});
  const std::vector<Entry> before = Table(state.P);
  state.protocol.Clear();

  EXPECT_EQ(ErrorText([&] { LiesStartsystem(state, dir.file("missing.txt")); }),
            "Datei nicht gefunden\nDatei: „" + dir.file("missing.txt") + "“");
  EXPECT_EQ(state.protocol.Count(), 0u);
  EXPECT_EQ(Table(state.P), before);
}

TEST_F(PointFilesTest, OverflowInACoordinateEndsTheReadAtThatRecord) {
  const std::string start = dir.write("start.txt", "A 1 1 2 3\nB 2 1e400 0 0\nC 3 1 1 1\n");
  EXPECT_EQ(ErrorText([&] { LiesStartsystem(state, start); }), "Gleitkommaüberlauf");
  const std::vector<std::string> lines = {
      "Startsystem: " + start, kHeader,
      "A                  1        1.000        2.000        3.000"};
  EXPECT_EQ(Lines(state.protocol), lines);
  EXPECT_EQ(state.P.size(), 2);  // B's fields were not all read, so B was never looked up
}

TEST_F(PointFilesTest, FileNamesAppearReadablyInTheTitles) {
  struct Row {
    std::string fileName;  // the bytes of the name on disk
    std::string shown;
  };
  const Row rows[] = {
      {"Maßstab.txt", "Maßstab.txt"},     // UTF-8, the usual Linux encoding
      {"Ma\xDFstab.txt", "Maßstab.txt"},  // raw Windows-1252 bytes
      {"\x80.txt", "€.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    state.protocol.Clear();
    const std::string name = dir.write(row.fileName, "A 1 1 2 3\n");
    LiesStartsystem(state, name);
    LiesZielsystem(state, name, {});
    const std::string shown = dir.file(row.shown);
    EXPECT_EQ(state.protocol.Line(0), "Startsystem: " + shown);
    EXPECT_EQ(state.protocol.Line(3), "Zielsystem: " + shown);
  }
}

/// A line of a start file that is no point record: the error's text after
/// "Zeile <n> in „<file>“: ", and the records listed before it.
struct BadLineRow {
  std::string name;
  std::string bytes;
  long long line;
  std::string problem;
  std::vector<std::string> listed;
};

const std::string kListedA = "A                  1        1.000        2.000        3.000";
const std::string k50Chars(50, 'x');

const BadLineRow kBadLineRows[] = {
    {"letter O in a coordinate", "A 1 1 2 3\nB 2 4513733.096 5626O39.895 418.037\n", 2,
     "„5626O39.895“ ist keine Zahl", {kListedA}},
    {"bad X", "A 1 1 2 3\nB 2 1.2.3 2 3\n", 2, "„1.2.3“ ist keine Zahl", {kListedA}},
    {"bad Z after a decimal comma", "A 1 1 2 3\nB 2 1,5 2,5 3,5m\n", 2, "„3,5m“ ist keine Zahl",
     {kListedA}},
    // Skipped lines count: the bad record stands in the file's line 7.
    {"bad Y after skipped lines", "\n  \nA 1 1 2 3\n\t\n\r\n\nB 2 1 zwei 3\n", 7,
     "„zwei“ ist keine Zahl", {kListedA}},
    {"bad NIV", "A 1 1 2 3\nB 1.5 1 2 3\n", 2, "„1.5“ ist keine ganze Zahl", {kListedA}},
    {"NIV beyond the int32 range", "B 2147483648 1 2 3\n", 1, "„2147483648“ ist keine ganze Zahl",
     {}},
    {"point number alone", "A 1 1 2 3\nB\n", 2, "NIV, X, Y und Z fehlen (erwartet: PNR NIV X Y Z)",
     {kListedA}},
    {"X missing", "B 2\n", 1, "X, Y und Z fehlen (erwartet: PNR NIV X Y Z)", {}},
    {"Y missing", "B\t2\t1\n", 1, "Y und Z fehlen (erwartet: PNR NIV X Y Z)", {}},
    {"Z missing, CR LF", "A 1 1 2 3\r\nB 2 1 2 \r\n", 2, "Z fehlt (erwartet: PNR NIV X Y Z)",
     {kListedA}},
    // The fields are checked in file order: the first bad one is named.
    {"bad NIV before missing fields", "B x\n", 1, "„x“ ist keine ganze Zahl", {}},
    {"bad X before a bad Z", "B 2 x 2 y\n", 1, "„x“ ist keine Zahl", {}},
    // A lone CR is no line end: it is dropped, and Z runs into the next record.
    {"lone CR", "A 1 1 2 3\rB 2 4 5 6\n", 1, "„3B“ ist keine Zahl", {}},
    {"Windows-1252 in a field", "B 2 1\xB0 2 3\n", 1, "„1°“ ist keine Zahl", {}},
    {"long field shortened", "B 2 " + k50Chars + " 2 3\n", 1,
     "„" + k50Chars.substr(0, 40) + "…“ ist keine Zahl", {}},
    // Control characters (a NUL would cut the text short) are shown as U+FFFD;
    // 0x81 is a control character in Windows-1252.
    {"control characters in a field", "B 2 1\0/\x01\x7F\x81 2 3\n"s, 1,
     "„1\uFFFD/\uFFFD\uFFFD\uFFFD“ ist keine Zahl", {}},
};

TEST_F(PointFilesTest, ALineThatIsNoRecordEndsTheReadNamingLineFileAndField) {
  for (const BadLineRow& row : kBadLineRows) {
    SCOPED_TRACE(row.name);
    state.protocol.Clear();
    const std::string name = dir.write("start.txt", row.bytes);
    EXPECT_EQ(ErrorText([&] { LiesStartsystem(state, name); }),
              "Zeile " + std::to_string(row.line) + " in „" + name + "“: " + row.problem);
    std::vector<std::string> expected = {"Startsystem: " + name, kHeader};
    expected.insert(expected.end(), row.listed.begin(), row.listed.end());
    EXPECT_EQ(Lines(state.protocol), expected);
    // The bad record was never looked up.
    EXPECT_EQ(state.P.size(), 1 + static_cast<std::int32_t>(row.listed.size()));
  }
}

TEST_F(PointFilesTest, ABadLineOfTheTargetFileNamesThatFile) {
  const std::string start = dir.write("start.txt", "A 1 1 2 3\nB 2 4 5 6\n");
  const std::string target = dir.write("Ziel Maßstab.txt", "A 1 10 20 30\n\nB 2 40 50 6O\n");
  LiesStartsystem(state, start);
  EXPECT_EQ(ErrorText([&] { LiesZielsystem(state, target, {}); }),
            "Zeile 3 in „" + target + "“: „6O“ ist keine Zahl");
  EXPECT_EQ(Lines(state.protocol).back(),
            "A                  1       10.000       20.000       30.000");
  EXPECT_FALSE(state.P[2].Passpunkt);
}

TEST_F(PointFilesTest, AnOverflowStaysTheOverflowError) {
  for (const char* bytes : {"B 2 1e400 x 3\n", "B 2 1 -1,5e400\n", "B 2 1 2 1e999 4\n"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(ErrorText([&] { LiesStartsystem(state, dir.write("start.txt", bytes)); }),
              "Gleitkommaüberlauf");
  }
}

/// Point files and the notes the readers leave on numbers that occur twice
/// in one file.
struct RepeatRow {
  std::string name;
  std::string start, target;
  std::vector<std::string> notes;  // "START" and "TARGET" stand for the file names
};

/// A start file of the numbers 1 to `n`, each twice.
std::string EachTwice(int n) {
  std::string bytes;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= n; ++i) bytes += std::to_string(i) + " 0 1 2 3\n";
  return bytes;
}

const std::string kLongNumber = "P" + std::string(45, '7');

const RepeatRow kRepeatRows[] = {
    {"none", "A 1 1 1 1\nB 1 1 1 1\n", "A 1 1 1 1\nC 1 1 1 1\n", {}},
    {"in both files once each: no repeat", "12 1 1 1 1\n", "12 1 2 2 2\n", {}},
    {"one number twice in the start file", "12 1 1 1 1\nA 1 1 1 1\n12 2 2 2 2\n",
     "12 1 1 1 1\n", {"Doppelte Punktnummer in „START“: 12"}},
    {"two numbers, one of them three times", "12 1 1 1 1\n17 1 1 1 1\n17 1 1 1 1\n12 1 1 1 1\n17 1 1 1 1\n",
     "", {"Doppelte Punktnummern in „START“: 17, 12"}},
    {"only in the target file, also numbers not in the start",
     "A 1 1 1 1\n", "A 1 1 1 1\nT 1 1 1 1\nA 2 2 2 2\nT 2 2 2 2\n",
     {"Doppelte Punktnummern in „TARGET“: A, T"}},
    {"in both files", "A 1 1 1 1\nA 1 1 1 1\n", "B 1 1 1 1\n\nB 2 2 2 2\n",
     {"Doppelte Punktnummer in „START“: A", "Doppelte Punktnummer in „TARGET“: B"}},
    {"case and leading zeros make other numbers", "p1 1 1 1 1\nP1 1 1 1 1\n12 1 1 1 1\n012 1 1 1 1\n",
     "", {}},
    {"many: the first ten and the count", EachTwice(25), "",
     {"Doppelte Punktnummern in „START“: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 und 15 weitere "
      "(25 insgesamt)"}},
    {"exactly ten: no count", EachTwice(10), "",
     {"Doppelte Punktnummern in „START“: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"}},
    {"a long number shortened", kLongNumber + " 1 1 1 1\n" + kLongNumber + " 1 1 1 1\n", "",
     {"Doppelte Punktnummer in „START“: " + kLongNumber.substr(0, 40) + "…"}},
    {"Windows-1252 number", "P\xDF 1 1 1 1\nP\xDF 1 1 1 1\n", "",
     {"Doppelte Punktnummer in „START“: Pß"}},
    {"NUL in a number", "P\0 1 1 1 1\nP\0 1 1 1 1\n"s, "",
     {"Doppelte Punktnummer in „START“: P\uFFFD"}},
};

std::string WithNames(std::string text, const std::string& start, const std::string& target) {
  for (const auto& [key, name] : {std::pair<std::string, std::string>{"START", start},
                                  std::pair<std::string, std::string>{"TARGET", target}})
    if (const std::size_t at = text.find(key); at != std::string::npos)
      text.replace(at, key.size(), name);
  return text;
}

TEST_F(PointFilesTest, NumbersThatOccurTwiceInOneFileAreNoted) {
  for (const RepeatRow& row : kRepeatRows) {
    SCOPED_TRACE(row.name);
    const std::string start = dir.write("start.txt", row.start);
    const std::string target = dir.write("ziel.txt", row.target);
    LiesStartsystem(state, start);
    LiesZielsystem(state, target, {});
    std::vector<std::string> expected;
    for (const std::string& note : row.notes) expected.push_back(WithNames(note, start, target));
    EXPECT_EQ(state.pointFileNotes, expected);
  }
}

TEST_F(PointFilesTest, NotesBelongToTheLastRunAndToFilesReadToTheEnd) {
  LiesStartsystem(state, dir.write("start.txt", "A 1 1 1 1\nA 1 1 1 1\n"));
  ASSERT_EQ(state.pointFileNotes.size(), 1u);
  // The next run starts without the notes of the last, even when its start
  // file cannot be opened.
  EXPECT_EQ(ErrorText([&] { LiesStartsystem(state, dir.file("fehlt.txt")); }),
            "Datei nicht gefunden\nDatei: „" + dir.file("fehlt.txt") + "“");
  EXPECT_EQ(state.pointFileNotes, std::vector<std::string>{});
  // A file that ends in an error gets no note.
  LiesStartsystem(state, dir.write("start.txt", "A 1 1 1 1\n"));
  EXPECT_NE(ErrorText([&] {
              LiesZielsystem(state, dir.write("ziel.txt", "A 1 1 1 1\nA 1 1 1 1\nB\n"), {});
            }),
            "");
  EXPECT_EQ(state.pointFileNotes, std::vector<std::string>{});
}

volatile double gZero = 0.0;

TEST_F(PointFilesTest, TargetReaderLetsEventsRunBeforeEachLine) {
  LiesStartsystem(state, dir.write("start.txt", "A 1 1 1 1\nB 2 2 2 2\n"));
  const std::string target = dir.write("target.txt",
                                       "A 1 1,5 2,5 3.5\n"
                                       "X 9 0 0 0\n"
                                       "B 2 1,5 2,5 3.5\n");
  std::vector<std::size_t> linesAtCall;
  const ProcessEvents events = [&] {
    linesAtCall.push_back(state.protocol.Count());
    SetDecimalSeparator(',');           // as a window activation might
    volatile double nan = gZero / gZero;  // the window's own invalid operation
    (void)nan;
  };
  LiesZielsystem(state, target, events);

  // Once per line, before the line's fields are taken and before its
  // listing: start 4 lines, then the target title and header.
  EXPECT_EQ(linesAtCall, (std::vector<std::size_t>{6, 7, 7}));
  EXPECT_EQ(state.protocol.Line(6), "A                  1        1.500        2.500        3.500");
  EXPECT_EQ(state.protocol.Line(7), "B                  2        1.500        2.500        3.500");
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

}  // namespace
}  // namespace orthavion
