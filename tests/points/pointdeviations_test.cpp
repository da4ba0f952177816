// The a-priori deviations of the points read from a file of their own and
// from columns 6 to 8 of the point files: the point files' reading rules,
// the last line of a point counting, and each fault of a line named with
// its line and file.
#include "points/pointdeviations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/decimalseparator.h"
#include "base/fpcheck.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace orthavion {
namespace {

using testsupport::ErrorText;
using Sigma = std::array<double, 3>;

/// A point's deviations, start then target, comparable and printable.
using Entry = std::pair<std::optional<Sigma>, std::optional<Sigma>>;

/// A table in the order of its point numbers, for comparing whole tables.
using Sorted = std::map<std::string, Entry>;

// Copying into a map by point number makes whole tables comparable regardless of the table's own
// order, and lets gtest print each entry.
Sorted Ordered(const PointDeviationTable& table) {
  Sorted sorted;
  for (const auto& [id, d] : table) sorted[id] = {d.start, d.target};
  return sorted;
}

// A point with deviations in both systems.
Entry Both(Sigma start, Sigma target) { return {start, target}; }

class DeviationFileTest : public ::testing::Test {
protected:
  // Each test starts from '.' and no pending floating-point errors, since both settings outlast a
  // test and reads here change them.
  void SetUp() override {
    SetDecimalSeparator('.');
    ClearFpErrors();
  }
  testsupport::TestDir dir;
};

// A deviation file and the table it must yield.
struct FileRow {
  const char* name;
  std::string bytes;
  Sorted table;
};

// Worked rows: "0,5" reads as 0.5, "2e-3" as 0.002 and "1,5E-1" as 0.15, all in one line. Text
// after the sixth value and CRLF endings are skipped. A named twice keeps its later line, all 3s.
// The byte 0xFC becomes "ü" in the point number.
const FileRow kFileRows[] = {
    {"decimal point", "12 0.01 0.02 0.03 0.004 0.005 0.006\n",
     {{"12", Both({0.01, 0.02, 0.03}, {0.004, 0.005, 0.006})}}},
    {"decimal comma", "12 0,01 0,02 0,03 0,004 0,005 0,006\n",
     {{"12", Both({0.01, 0.02, 0.03}, {0.004, 0.005, 0.006})}}},
    {"each field its own separator", "A 1 0,5 2e-3 0.25 1,5E-1 3\n",
     {{"A", Both({1, 0.5, 0.002}, {0.25, 0.15, 3})}}},
    {"tabs, blank lines and text after sZ'",
     "\n  \t\nA\t0\t0\t0 \t1 1\t1 Bemerkung\r\n\r\n\tB 0.1 0.1 0.1 0.2 0.2 0.2\n",
     {{"A", Both({0, 0, 0}, {1, 1, 1})}, {"B", Both({0.1, 0.1, 0.1}, {0.2, 0.2, 0.2})}}},
    {"a point named twice takes its last line",
     "A 1 1 1 1 1 1\nB 2 2 2 2 2 2\nA 3 3 3 3 3 3\n",
     {{"A", Both({3, 3, 3}, {3, 3, 3})}, {"B", Both({2, 2, 2}, {2, 2, 2})}}},
    {"a Windows-1252 point number", "M\xFC" "1 0 0 0 1 1 1\n", {{"Mü1", Both({0, 0, 0}, {1, 1, 1})}}},
    {"an empty file", "", {}},
};

// Each row overwrites the same file, and dir.write returns its path.
TEST_F(DeviationFileTest, ReadsEachPointsDeviationsByThePointFilesRules) {
  for (const FileRow& row : kFileRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Ordered(ReadDeviationFile(dir.write("sigmas.txt", row.bytes))), row.table);
  }
}

// Files mixing commas and points must leave the separator that was set as it was, for either
// setting.
TEST_F(DeviationFileTest, LeavesTheDecimalSeparatorOfThePointFiles) {
  for (const char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    ReadDeviationFile(dir.write("sigmas.txt", "A 0,1 0,1 0,1 0,1 0,1 0,1\nB 1 1 1 1 1 1.5\n"));
    EXPECT_EQ(DecimalSeparator(), separator);
  }
}

/// A line of a deviation file that is no valid record: the error's text
/// after "Zeile <n> in „<file>“: ".
struct FaultRow {
  const char* name;
  std::string bytes;
  // Counted from 1, blank lines included.
  long long line;
  std::string problem;
};

const FaultRow kFaultRows[] = {
    {"point number alone", "A 1 1 1 1 1 1\nB\n", 2,
     "sX, sY, sZ, sX', sY' und sZ' fehlen (erwartet: PNR sX sY sZ sX' sY' sZ')"},
    {"the target system missing", "B 0.1 0.1 0.1\n", 1,
     "sX', sY' und sZ' fehlen (erwartet: PNR sX sY sZ sX' sY' sZ')"},
    {"six fields", "\n\nB 0.1 0.1 0.1 0.2 0.2\n", 3, "sZ' fehlt (erwartet: PNR sX sY sZ sX' sY' sZ')"},
    {"no number", "B 0.1 0.1 0,1m 0.2 0.2 0.2\n", 1, "„0,1m“ ist keine Zahl"},
    {"a bad field before a missing one", "B 0.1 x\n", 1, "„x“ ist keine Zahl"},
    {"a negative start deviation", "B 0.1 -0.01 0.1 0.2 0.2 0.2\n", 1, "sY „-0.01“ ist negativ"},
    {"a negative target deviation", "A 1 1 1 1 1 1\nB 0 0 0 0.2 0.2 -0,2\n", 2,
     "sZ' „-0,2“ ist negativ"},
    {"a deviation beyond the largest double", "B 1e400 0 0 1 1 1\n", 1, "sX „1e400“ ist zu groß"},
    {"a target deviation of 0", "B 0 0 0 0.2 0 0.2\n", 1,
     "sY' „0“ ist 0 (im Zielsystem muss die Standardabweichung positiv sein)"},
    {"a target deviation of minus 0", "B 0 0 0 -0.0 1 1\n", 1,
     "sX' „-0.0“ ist 0 (im Zielsystem muss die Standardabweichung positiv sein)"},
};

TEST_F(DeviationFileTest, ALineThatIsNoValidRecordEndsTheReadNamingLineAndFile) {
  for (const FaultRow& row : kFaultRows) {
    SCOPED_TRACE(row.name);
    const std::string name = dir.write("sigmas.txt", row.bytes);
    // The whole expected text is "Zeile <n> in „<path>“: <problem>", with the path exactly as
    // passed to the read.
    EXPECT_EQ(ErrorText([&] { ReadDeviationFile(name); }),
              "Zeile " + std::to_string(row.line) + " in „" + name + "“: " + row.problem);
  }
}

// A file that cannot be opened gets the system's text on the first line and the file on the
// second. An empty name is named by its role, Standardabweichungen.
TEST_F(DeviationFileTest, AFileThatCannotBeReadIsNamedOnASecondLine) {
  const std::string missing = dir.file("fehlt.txt");
  EXPECT_EQ(ErrorText([&] { ReadDeviationFile(missing); }),
            "Datei nicht gefunden\nDatei: „" + missing + "“");
  EXPECT_EQ(ErrorText([&] { ReadDeviationFile(""); }),
            "Ungültiger Dateiname\nStandardabweichungen: kein Dateiname angegeben");
}

// Reuses the fixture's separator reset and folder.
class DeviationColumnsTest : public DeviationFileTest {};

TEST_F(DeviationColumnsTest, TakesEachFilesColumnsAsItsSystemsDeviations) {
  const std::string start = dir.write(
      "start.txt",
      "A 1 100 200 300 0.01 0.02 0.03\n\n\tB\t2\t1,5\t2,5\t3,5\t0,1\t0,2\t0\tBemerkung\n"
      "N 0 1 2 3 0 0 0\n");
  const std::string target = dir.write(
      "ziel.txt",
      "A 1 10 20 30 0.5 0.5 0.5\nB 2 40 50 60 1 1 1\nZ 0 1 1 1 2 2 2\nA 1 10 20 30 0.4 0.5 0.6\n");
  EXPECT_EQ(Ordered(ReadDeviationColumns(start, target)),
            (Sorted{{"A", Both({0.01, 0.02, 0.03}, {0.4, 0.5, 0.6})},
                    {"B", Both({0.1, 0.2, 0}, {1, 1, 1})},
                    {"N", Entry{Sigma{0, 0, 0}, std::nullopt}},
                    {"Z", Entry{std::nullopt, Sigma{2, 2, 2}}}}));
}

// As for the deviation file, reading comma and point columns must not change the separator
// setting.
TEST_F(DeviationColumnsTest, LeavesTheDecimalSeparatorOfThePointFiles) {
  const std::string start = dir.write("start.txt", "A 1 1,5 2,5 3,5 0.1 0.1 0.1\n");
  const std::string target = dir.write("ziel.txt", "A 1 1 2 3 0,1 0,1 0,1\n");
  for (const char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    ReadDeviationColumns(start, target);
    EXPECT_EQ(DecimalSeparator(), separator);
  }
}

/// Point files whose columns are no valid deviations: the file at fault
/// and the error's text after "Zeile <n> in „<file>“: ".
struct ColumnFaultRow {
  const char* name;
  std::string start, target;
  // Whether the fault is in the target file, which selects the path the expected text names.
  bool inTarget;
  long long line;
  std::string problem;
};

// One valid point A, so a row can fault in either file alone.
const std::string kGoodStart = "A 1 1 2 3 0.1 0.1 0.1\n";
const std::string kGoodTarget = "A 1 1 2 3 0.1 0.1 0.1\n";

const ColumnFaultRow kColumnFaultRows[] = {
    {"no columns", "A 1 1 2 3\n", kGoodTarget, false, 1,
     "sX, sY und sZ fehlen (erwartet: PNR NIV X Y Z sX sY sZ)"},
    {"sZ missing in the target file", kGoodStart, "A 1 1 2 3 0.1 0.1\n\n", true, 1,
     "sZ fehlt (erwartet: PNR NIV X Y Z sX sY sZ)"},
    {"a column that is no number", kGoodStart + "\nB 2 4 5 6 0.1 n/a 0.1\n", kGoodTarget, false, 3,
     "„n/a“ ist keine Zahl"},
    {"a coordinate that is no number", "A 1 1 2 3O 0.1 0.1 0.1\n", kGoodTarget, false, 1,
     "„3O“ ist keine Zahl"},
    {"a negative start deviation", "A 1 1 2 3 0.1 0.1 -1\n", kGoodTarget, false, 1,
     "sZ „-1“ ist negativ"},
    {"a target deviation of 0", kGoodStart, "A 1 1 2 3 0,0 0.1 0.1\n", true, 1,
     "sX „0,0“ ist 0 (im Zielsystem muss die Standardabweichung positiv sein)"},
};

TEST_F(DeviationColumnsTest, AColumnThatIsMissingOrNoValidDeviationEndsTheReadNamingLineAndFile) {
  for (const ColumnFaultRow& row : kColumnFaultRows) {
    SCOPED_TRACE(row.name);
    const std::string start = dir.write("start.txt", row.start);
    const std::string target = dir.write("ziel.txt", row.target);
    EXPECT_EQ(ErrorText([&] { ReadDeviationColumns(start, target); }),
              "Zeile " + std::to_string(row.line) + " in „" + (row.inTarget ? target : start) +
                  "“: " + row.problem);
  }
}

// A missing target file is named on a second line. An empty target name is named by its role,
// Zielsystem.
TEST_F(DeviationColumnsTest, AMissingPointFileIsNamedOnASecondLine) {
  const std::string start = dir.write("start.txt", kGoodStart);
  const std::string missing = dir.file("fehlt.txt");
  EXPECT_EQ(ErrorText([&] { ReadDeviationColumns(start, missing); }),
            "Datei nicht gefunden\nDatei: „" + missing + "“");
  EXPECT_EQ(ErrorText([&] { ReadDeviationColumns(start, ""); }),
            "Ungültiger Dateiname\nZielsystem: kein Dateiname angegeben");
}

}  // namespace
}  // namespace orthavion
