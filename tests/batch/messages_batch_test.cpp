// The batch program's errors as a user reads them on standard error: the
// system's text first, then on a second line what it concerns — the file by
// its full name, the role of a file without a name, the input an output
// names, the count of control points of a failed estimation.
#include <gtest/gtest.h>

#include <string>

#include "support/batchrun.h"
#include "support/casename.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace {

using testsupport::TestDir;

struct MessageCase {
  const char* name;
  const char* args;  // quoted for the shell, run in a folder with the examples
  const char* err;   // standard error, the folder as "<Ordner>"
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

const MessageCase kCases[] = {
    {"MissingStartFile", "fehlt.txt zielsystem.txt",
     "Datei nicht gefunden\nDatei: „<Ordner>/fehlt.txt“\n"},
    {"MissingTargetFile", "startsystem.txt fehlt.txt",
     "Datei nicht gefunden\nDatei: „<Ordner>/fehlt.txt“\n"},
    {"StartInAMissingFolder", "fehlt/s.txt zielsystem.txt",
     "Ungültiger Dateiname\nDatei: „<Ordner>/fehlt/s.txt“\n"},
    {"EmptyStartName", "'' zielsystem.txt",
     "Ungültiger Dateiname\nStartsystem: kein Dateiname angegeben\n"},
    {"EmptyTargetName", "startsystem.txt ''",
     "Ungültiger Dateiname\nZielsystem: kein Dateiname angegeben\n"},
    {"EmptyJsonName", "startsystem.txt zielsystem.txt --json ''",
     "Datei \"\" kann nicht erstellt werden. Die Syntax für den Dateinamen ist falsch\n"
     "Ergebnisdatei: kein Dateiname angegeben\n"},
    {"MissingResultFile", "--apply fehlt.json --points punkte.txt neu.txt",
     "Datei nicht gefunden\nDatei: „<Ordner>/fehlt.json“\n"},
    {"EmptyModelOutputName", "startsystem.txt zielsystem.txt --obj m.obj ''",
     "Dateigröße ermitteln\n1 Datensätze, bitte warten\n"
     "Ungültiger Dateiname\nAusgabedatei: kein Dateiname angegeben\n"},
    {"ModelOverItself", "startsystem.txt zielsystem.txt --obj m.obj m.obj",
     "Dateizugriff verweigert: m.obj\nAusgabe und Eingabe sind dieselbe Datei: „<Ordner>/m.obj“\n"},
    {"TwoControlPoints", "zwei.txt zweiziel.txt",
     "Ungültige Gleitkommaoperation\n2 Passpunkte, mindestens 3 nötig\n"},
    {"ControlPointsOnALine", "gerade.txt geradeziel.txt --model rigid6",
     "Ungültige Gleitkommaoperation\n"
     "4 Passpunkte auf einer Geraden, mindestens 3 nicht auf einer Geraden nötig\n"},
    {"EveryControlPointExcluded", "zwei.txt zweiziel.txt --exclude A,B",
     "Ungültige Gleitkommaoperation\n0 Passpunkte (2 ausgeschlossen), mindestens 3 nötig\n"},
};

class MessagesBatchTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessagesBatchTest, WritesTheTextAndWhatItConcernsOnTwoLines) {
  const MessageCase& c = GetParam();
  TestDir dir;
  testsupport::CopyExamples(dir.path());
  dir.write("m.obj", "v 1012.345 2034.567 101.234\n");
  dir.write("punkte.txt", "N1 0 1012.345 2034.567 101.234\n");
  dir.write("zwei.txt", "A 0 0 0 0\nB 0 10 0 0\n");
  dir.write("zweiziel.txt", "A 0 5 5 5\nB 0 15 5.001 5\n");
  dir.write("gerade.txt", "A 0 0 0 0\nB 0 10 0 0\nC 0 20 0 0\nD 0 35 0 0\n");
  dir.write("geradeziel.txt",
            "A 0 100 100 10\nB 0 110 100.001 10\nC 0 120 100 10.002\nD 0 135 100.001 10\n");
  const testsupport::BatchResult r = testsupport::RunBatch(dir, c.args);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(testsupport::InFolder(r.err, dir.path().string()), c.err);
}

INSTANTIATE_TEST_SUITE_P(Calls, MessagesBatchTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName());

}  // namespace
