// The errors of the files a run reads and writes — the point files, the
// protocol file, the outputs of --json, --report and --export-proj — and of
// a saved result read back name the file on a second line, by its full name
// or, when the name is empty, by what the file is to the call; a text that
// names the file by its full name already stays one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "result/resultreader.h"
#include "run/adjustedrun.h"
#include "support/casename.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace orthavion {
namespace {

namespace fs = std::filesystem;
using testsupport::ErrorText;
using testsupport::InFolder;
using testsupport::TestDir;

enum class Role { Start, Target, Protocol, Json, Report, Proj, Apply };
enum class Fault {
  Missing,        // no such file
  MissingFolder,  // the folder of the name does not exist
  Empty,          // an empty name (an empty field)
  Folder,         // the name is a folder
  Device,         // the name is a link to /dev/full: reading is refused, writing fails
};

struct ConcernCase {
  const char* name;
  Role role;
  Fault fault;
  const char* error;  // the folder of the test as "<Ordner>"
};

void PrintTo(const ConcernCase& c, std::ostream* os) { *os << c.name; }

const ConcernCase kCases[] = {
    {"StartMissing", Role::Start, Fault::Missing,
     "Datei nicht gefunden\nDatei: „<Ordner>/fehlt.txt“"},
    {"StartInAMissingFolder", Role::Start, Fault::MissingFolder,
     "Ungültiger Dateiname\nDatei: „<Ordner>/fehlt/datei.txt“"},
    {"StartEmpty", Role::Start, Fault::Empty,
     "Ungültiger Dateiname\nStartsystem: kein Dateiname angegeben"},
    {"StartAFolder", Role::Start, Fault::Folder,
     "Dateizugriff verweigert\nDatei: „<Ordner>/ordner“"},
    {"StartADevice", Role::Start, Fault::Device,
     "Datei <Ordner>/voll kann nicht geöffnet werden. Das ist keine Datei, sondern ein Gerät "
     "oder ein Socket"},
    {"TargetMissing", Role::Target, Fault::Missing,
     "Datei nicht gefunden\nDatei: „<Ordner>/fehlt.txt“"},
    {"TargetInAMissingFolder", Role::Target, Fault::MissingFolder,
     "Ungültiger Dateiname\nDatei: „<Ordner>/fehlt/datei.txt“"},
    {"TargetEmpty", Role::Target, Fault::Empty,
     "Ungültiger Dateiname\nZielsystem: kein Dateiname angegeben"},
    {"TargetAFolder", Role::Target, Fault::Folder,
     "Dateizugriff verweigert\nDatei: „<Ordner>/ordner“"},
    {"ProtocolAFolder", Role::Protocol, Fault::Folder,
     "Datei \"<Ordner>/Trafoprotokoll.txt\" kann nicht erstellt werden. Zugriff verweigert"},
    {"ProtocolNotWritten", Role::Protocol, Fault::Device,
     "Stream konnte nicht gespeichert werden\nDatei: „<Ordner>/Trafoprotokoll.txt“"},
    {"JsonInAMissingFolder", Role::Json, Fault::MissingFolder,
     "Datei \"<Ordner>/fehlt/datei.txt\" kann nicht erstellt werden. Das System kann den "
     "angegebenen Pfad nicht finden"},
    {"JsonEmpty", Role::Json, Fault::Empty,
     "Datei \"\" kann nicht erstellt werden. Die Syntax für den Dateinamen ist falsch\n"
     "Ergebnisdatei: kein Dateiname angegeben"},
    {"JsonNotWritten", Role::Json, Fault::Device,
     "Stream konnte nicht gespeichert werden\nDatei: „<Ordner>/voll“"},
    {"ReportEmpty", Role::Report, Fault::Empty,
     "Datei \"\" kann nicht erstellt werden. Die Syntax für den Dateinamen ist falsch\n"
     "HTML-Bericht: kein Dateiname angegeben"},
    {"ReportNotWritten", Role::Report, Fault::Device,
     "Stream konnte nicht gespeichert werden\nDatei: „<Ordner>/voll“"},
    {"ProjEmpty", Role::Proj, Fault::Empty,
     "Datei \"\" kann nicht erstellt werden. Die Syntax für den Dateinamen ist falsch\n"
     "PROJ-Datei: kein Dateiname angegeben"},
    {"ProjNotWritten", Role::Proj, Fault::Device,
     "Stream konnte nicht gespeichert werden\nDatei: „<Ordner>/voll“"},
    {"ApplyMissing", Role::Apply, Fault::Missing,
     "Datei nicht gefunden\nDatei: „<Ordner>/fehlt.txt“"},
    {"ApplyInAMissingFolder", Role::Apply, Fault::MissingFolder,
     "Ungültiger Dateiname\nDatei: „<Ordner>/fehlt/datei.txt“"},
    {"ApplyEmpty", Role::Apply, Fault::Empty,
     "Ungültiger Dateiname\nErgebnisdatei: kein Dateiname angegeben"},
    {"ApplyAFolder", Role::Apply, Fault::Folder,
     "Dateizugriff verweigert\nDatei: „<Ordner>/ordner“"},
    {"ApplyADevice", Role::Apply, Fault::Device, "Keine reguläre Datei: <Ordner>/voll"},
};

class FileConcernTest : public ::testing::TestWithParam<ConcernCase> {};

TEST_P(FileConcernTest, NamesTheFileOnTheSecondLine) {
  const ConcernCase& c = GetParam();
  if (c.fault == Fault::Device && !fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TestDir dir;
  testsupport::CopyExamples(dir.path());
  fs::create_directory(dir.path() / "ordner");
  const auto faulty = [&]() -> std::string {
    switch (c.fault) {
      case Fault::Missing: return dir.file("fehlt.txt");
      case Fault::MissingFolder: return dir.file("fehlt/datei.txt");
      case Fault::Empty: return "";
      case Fault::Folder: return dir.file("ordner");
      case Fault::Device:
        fs::create_symlink("/dev/full", dir.path() / "voll");
        return dir.file("voll");
    }
    return "";
  };
  const auto name = [&](Role role, const char* example) {
    return c.role == role ? faulty() : dir.file(example);
  };

  std::string error;
  if (c.role == Role::Apply) {
    error = ErrorText([&] { ReadResultTransformation(faulty()); });
  } else {
    if (c.role == Role::Protocol) {
      if (c.fault == Fault::Folder) fs::create_directory(dir.path() / "Trafoprotokoll.txt");
      if (c.fault == Fault::Device)
        fs::create_symlink("/dev/full", dir.path() / "Trafoprotokoll.txt");
    }
    RunOutputs outputs;
    if (c.role == Role::Json) outputs.json = faulty();
    if (c.role == Role::Report) outputs.report = faulty();
    if (c.role == Role::Proj) outputs.proj = faulty();
    RunState state;
    error = ErrorText([&] {
      RunAdjustment(state, name(Role::Start, "startsystem.txt"),
                    name(Role::Target, "zielsystem.txt"), AdjustmentOptions(), outputs);
    });
  }
  EXPECT_EQ(InFolder(error, dir.path().string()), c.error);
}

INSTANTIATE_TEST_SUITE_P(RolesAndFaults, FileConcernTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName());

}  // namespace
}  // namespace orthavion
