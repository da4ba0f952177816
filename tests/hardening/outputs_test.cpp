// What an output name may stand for beside a new or ordinary file: a pipe
// that nobody reads is an error at once, not a wait for ever; a
// write-protected file is refused as a copy or the shell refuses it; the
// temporary files a killed run left beside an output are removed when that
// output is written again, and nothing else is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "hardening/hardeningsupport.h"
#include "hardening/program.h"
#include "support/casename.h"
#include "support/errortext.h"
#include "support/testdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TestDir;

/// The examples, their saved result and a small cloud.
void Prepare(const TestDir& dir) {
  hardening::CopyExamples(dir.path());
  ASSERT_EQ(hardening::RunBatch({"startsystem.txt", "zielsystem.txt", "--json", "r.json"}, dir.path())
                .exitCode,
            0);
  fs::remove(dir.path() / "Trafoprotokoll.txt");
  dir.write("c.xyz", "1012.345 2034.567 101.234 255 0 0\n");
}

struct PipeOutputCase {
  const char* name;
  std::vector<std::string> args;
  const char* pipe;   // the name made a pipe
  const char* error;  // the end of standard error, the folder as <Ordner>
};

void PrintTo(const PipeOutputCase& c, std::ostream* os) { *os << c.name; }

class PipeOutputTest : public ::testing::TestWithParam<PipeOutputCase> {};

TEST_P(PipeOutputTest, WithoutAReaderIsAnErrorAtOnce) {
  const PipeOutputCase& c = GetParam();
  TestDir dir;
  Prepare(dir);
  ASSERT_EQ(::mkfifo(dir.file(c.pipe).c_str(), 0600), 0);
  const hardening::ProgramResult r = hardening::RunBatch(c.args, dir.path(), {.seconds = 60});
  EXPECT_EQ(r.signal, 0) << "ended by a signal: it waited for a reader";
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(testsupport::InFolder(r.err, dir.path().string()).ends_with(c.error)) << r.err;
  EXPECT_TRUE(fs::is_fifo(dir.path() / c.pipe));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, PipeOutputTest,
    ::testing::Values(
        PipeOutputCase{"Cloud", {"--apply", "r.json", "--xyz", "c.xyz", "rohr"}, "rohr",
                       "Die Pipe hat keinen Leser\nDatei: „<Ordner>/rohr“\n"},
        PipeOutputCase{"Protocol", {"startsystem.txt", "zielsystem.txt"}, "Trafoprotokoll.txt",
                       "Datei \"<Ordner>/Trafoprotokoll.txt\" kann nicht erstellt werden. Die Pipe hat "
                       "keinen Leser\n"},
        PipeOutputCase{"Json", {"startsystem.txt", "zielsystem.txt", "--json", "rohr.json"}, "rohr.json",
                       "Datei \"<Ordner>/rohr.json\" kann nicht erstellt werden. Die Pipe hat keinen "
                       "Leser\n"}),
    testsupport::CaseName());

// A file the user made read-only is kept, by the protocol and by a carried
// output alike. Root may write any file, as cp and the shell let it; the
// call then runs as an ordinary user.
TEST(WriteProtectedOutputTest, IsRefusedAndKept) {
  TestDir dir;
  Prepare(dir);
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  fs::permissions(dir.path(), fs::perms::all);
  for (const char* name : {"out.xyz", "Trafoprotokoll.txt"}) {
    dir.write(name, "alt");
    fs::permissions(dir.path() / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
    if (!fs::is_regular_file(e.path())) continue;
    if (e.path().filename() != "out.xyz" && e.path().filename() != "Trafoprotokoll.txt")
      fs::permissions(e.path(), fs::perms::all);
    if (root) {
      ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0);
    }
  }
  const std::vector<std::string> before = hardening::Entries(dir.path());
  // The other user may not reach the build folder: the program is run from
  // a folder of its own beside the test's.
  TestDir bin;
  fs::permissions(bin.path(), fs::perms::all);
  const fs::path program = bin.path() / "orthavion-batch";
  fs::copy_file(ORTHAVION_BATCH, program);
  const auto run = [&](const std::vector<std::string>& args) {
    if (!root) return hardening::RunBatch(args, dir.path());
    std::vector<std::string> argv{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                  program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return hardening::RunProgram(argv, dir.path());
  };

  hardening::ProgramResult r = run({"--apply", "r.json", "--xyz", "c.xyz", "out.xyz"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(testsupport::InFolder(r.err, dir.path().string()),
            "Dateigröße ermitteln\n1 Datensätze, bitte warten\nDateizugriff verweigert\nDatei: "
            "„<Ordner>/out.xyz“\n");
  EXPECT_EQ(ReadBytes(dir.path() / "out.xyz"), "alt");

  r = run({"startsystem.txt", "zielsystem.txt"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(testsupport::InFolder(r.err, dir.path().string())
                  .ends_with("Datei \"<Ordner>/Trafoprotokoll.txt\" kann nicht erstellt werden. "
                             "Zugriff verweigert\n"))
      << r.err;
  EXPECT_EQ(ReadBytes(dir.path() / "Trafoprotokoll.txt"), "alt");
  EXPECT_EQ(hardening::Entries(dir.path()), before);
}

/// Makes `name` in `dir` last written `age` ago.
void Age(const TestDir& dir, const std::string& name, std::chrono::seconds age) {
  fs::last_write_time(dir.path() / name, fs::file_time_type::clock::now() - age);
}

// A killed run's temporary file beside an output goes when the output is
// written again; one that a running program holds, one just made and any
// other file stay.
TEST(StaleTemporaryFileTest, IsRemovedWhenTheOutputIsWrittenAgain) {
  TestDir dir;
  Prepare(dir);
  const std::vector<std::string> kept = {
      ".out.xyz.orthavion-Held01",   // locked by a running program
      ".out.xyz.orthavion-Fresh1",   // just made, not yet locked
      ".out.xyz.orthavion-Short",    // not a name of ours
      ".out.xyz.backup",             // the user's
      ".andere.xyz.orthavion-Old001" // beside another output
  };
  const std::string stale = ".out.xyz.orthavion-Old001";
  for (const std::string& name : kept) dir.write(name, "x");
  dir.write(stale, "ein halber Datensatz");
  for (const std::string& name : {stale, kept[0], kept[2], kept[3], kept[4]}) Age(dir, name, std::chrono::hours(1));
  const int held = ::open(dir.file(kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const hardening::ProgramResult r =
      hardening::RunBatch({"--apply", "r.json", "--xyz", "c.xyz", "out.xyz"}, dir.path());
  ::close(held);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / stale));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

}  // namespace
