// No call of the batch program writes over a file it reads or writes twice,
// by whatever name or link: the whole call is refused, naming the output,
// and every file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hardening/hardeningsupport.h"
#include "hardening/program.h"
#include "support/casename.h"
#include "support/testdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TestDir;

// One call of the batch program that must be refused, with what the refusal must say and the link
// to make before it.
struct OwnFileCase {
  // Printed by PrintTo, so failure messages show this name instead of the struct's bytes.
  std::string name;
  // Passed to RunBatch after the program itself and run in the test's folder, so relative names
  // resolve there.
  std::vector<std::string> args;
  std::string clash;                   // the output the refusal names
  // create_symlink stores linkTarget as written, so a bare name such as "startsystem.txt" resolves
  // inside the test's folder.
  std::string link, linkTarget;        // a symbolic link made first, when not empty
  std::string with;                    // the input (or other output) the second line names
  // Selects "Zwei Ausgaben" instead of "Ausgabe und Eingabe" on the expected second line.
  bool twice = false;                  // `with` is another output
};

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Keyed by entry name. A symbolic link is recorded as "-> " plus its target text, not the bytes
  // it reaches, so a link replaced by a file or pointed elsewhere shows as a change, while writes
  // through it show under the target's own entry.
  std::map<std::string, std::string> files;
  for (const std::string& name : testsupport::Entries(folder))
    files[name] = fs::is_symlink(folder / name) ? "-> " + fs::read_symlink(folder / name).string()
                                                : testsupport::ReadBytes(folder / name);
  return files;
}

// gtest finds this overload by argument-dependent lookup when it prints a parameter.
void PrintTo(const OwnFileCase& c, std::ostream* os) { *os << c.name; }

class OwnFileTest : public ::testing::TestWithParam<OwnFileCase> {};

TEST_P(OwnFileTest, IsRefusedAndNothingIsWritten) {
  const OwnFileCase& c = GetParam();
  TestDir dir;
  // Copies the two example point files into the fresh folder; every case reads at least one of
  // them.
  for (const char* f : {"startsystem.txt", "zielsystem.txt"})
    fs::copy_file(hardening::kExamples / f, dir.path() / f);
  // This run must succeed because it writes r.json, which ApplyOverItsResult reads. Without it,
  // that case would fail for a missing file instead of the clash.
  ASSERT_EQ(hardening::RunBatch({"startsystem.txt", "zielsystem.txt", "--json", "r.json"}, dir.path())
                .exitCode,
            0);
  // The first run also wrote the protocol. create_symlink throws when its name exists, so
  // ProtocolLinkedToTheStartFile needs that name free.
  fs::remove(dir.path() / "Trafoprotokoll.txt");
  // Inputs for the cloud, model and points cases; their contents only need to be readable.
  dir.write("c.xyz", "1012.345 2034.567 101.234 255 0 0\n");
  dir.write("m.obj", "v 1012.345 2034.567 101.234\nf 1 1 1\n");
  dir.write("s.txt", "N1 0 1012.345 2034.567 101.234\n");
  // Made before the snapshot, so the link belongs to the state that must survive.
  if (!c.link.empty()) fs::create_symlink(c.linkTarget, dir.path() / c.link);
  const std::map<std::string, std::string> before = Snapshot(dir.path());

  const hardening::ProgramResult r = hardening::RunBatch(c.args, dir.path());
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // The first line names the output as given on the command line, such as "./startsystem.txt". The
  // second names the other file by its full path in the folder, here dir.file("startsystem.txt").
  EXPECT_EQ(r.err, "Dateizugriff verweigert: " + c.clash + "\n" +
                       (c.twice ? "Zwei Ausgaben" : "Ausgabe und Eingabe") +
                       " sind dieselbe Datei: „" + dir.file(c.with) + "“\n");
  EXPECT_EQ(r.out, "");
  // Catches a written or truncated file, a new output and a changed link alike.
  EXPECT_EQ(Snapshot(dir.path()), before) << "no file changed, none added";
}

// In ModelOverTheCloudCarriedAfterIt, the --obj output c.xyz is an input only of the later --xyz,
// so the check must look at the whole call. ProtocolLinkedToTheStartFile names no output: the
// protocol the call writes by default is the clash.
INSTANTIATE_TEST_SUITE_P(
    Calls, OwnFileTest,
    ::testing::Values(
        OwnFileCase{"JsonOverTheStartFile",
                    {"startsystem.txt", "zielsystem.txt", "--json", "startsystem.txt"},
                    "startsystem.txt", "", "", "startsystem.txt"},
        OwnFileCase{"ReportOverTheTargetFile",
                    {"startsystem.txt", "zielsystem.txt", "--report", "zielsystem.txt"},
                    "zielsystem.txt", "", "", "zielsystem.txt"},
        OwnFileCase{"ProjOverTheStartFileByAnotherPath",
                    {"startsystem.txt", "zielsystem.txt", "--export-proj", "./startsystem.txt"},
                    "./startsystem.txt", "", "", "startsystem.txt"},
        OwnFileCase{"PointsOverTheTargetFile",
                    {"startsystem.txt", "zielsystem.txt", "--points", "s.txt", "zielsystem.txt"},
                    "zielsystem.txt", "", "", "zielsystem.txt"},
        OwnFileCase{"CloudOverTheStartFile",
                    {"startsystem.txt", "zielsystem.txt", "--xyz", "c.xyz", "startsystem.txt"},
                    "startsystem.txt", "", "", "startsystem.txt"},
        OwnFileCase{"ModelOverTheCloudCarriedAfterIt",
                    {"startsystem.txt", "zielsystem.txt", "--obj", "m.obj", "c.xyz", "--xyz",
                     "c.xyz", "y.xyz"},
                    "c.xyz", "", "", "c.xyz"},
        OwnFileCase{"TwoOutputsOfOneName",
                    {"startsystem.txt", "zielsystem.txt", "--json", "out.txt", "--report", "out.txt"},
                    "out.txt", "", "", "out.txt", true},
        OwnFileCase{"ApplyOverItsResult",
                    {"--apply", "r.json", "--points", "s.txt", "r.json"}, "r.json", "", "", "r.json"},
        OwnFileCase{"ProtocolLinkedToTheStartFile",
                    {"startsystem.txt", "zielsystem.txt"}, "Trafoprotokoll.txt",
                    "Trafoprotokoll.txt", "startsystem.txt", "startsystem.txt"},
        OwnFileCase{"JsonLinkedToTheTargetFile",
                    {"startsystem.txt", "zielsystem.txt", "--json", "link.json"}, "link.json",
                    "link.json", "zielsystem.txt", "zielsystem.txt"}),
    testsupport::CaseName());

}  // namespace
