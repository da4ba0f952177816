// The result file of --apply as hostile input to the batch program: a result
// of hundreds of thousands of points is read in a few megabytes, a file of
// millions of empty values under a memory limit ends with a text and exit
// code 1 (never a signal), and a FIFO or a device is refused at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "hardening/bigfile.h"
#include "hardening/hardeningsupport.h"
#include "hardening/peakmemory.h"
#include "hardening/program.h"
#include "hardening/sanitizer.h"

namespace {

namespace fs = std::filesystem;
using hardening::Limits;
using hardening::Piece;
using hardening::ProgramResult;
using testsupport::ReadBytes;
using testsupport::TestDir;

constexpr std::size_t kMiB = std::size_t{1} << 20;
// AddressSanitizer reserves terabytes of address space for its shadow
// memory: no limit on it can be set.
constexpr bool kLimitsWork = !hardening::kAddressSanitizer;

/// The examples and a result of them, "r.json", in `dir`.
void PrepareResult(const TestDir& dir) {
  hardening::CopyExamples(dir.path());
  const ProgramResult run =
      hardening::RunBatch({"startsystem.txt", "zielsystem.txt", "--json", "r.json"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

/// Why `r` is not a clean end of the program with exit code 1 ("" when it
/// is one).
std::string NotACleanFailure(const ProgramResult& r) {
  if (r.signal != 0) return "ended by signal " + std::to_string(r.signal) + ": " + r.err;
  if (r.exitCode != 1) return "exit code " + std::to_string(r.exitCode) + ": " + r.err;
  return "";
}

TEST(ResultFileTest, AResultOfHalfAMillionPointsIsReadInAFewMegabytes) {
  TestDir dir;
  ASSERT_NO_FATAL_FAILURE(PrepareResult(dir));
  // The run's result with an archive of 550,000 point records after its
  // keys: about 80 MB.
  std::string head = ReadBytes(dir.file("r.json"));
  head.resize(head.find_last_not_of("}\n") + 1);
  const std::string record =
      "{\"id\": \"P1234567\", \"start_m\": [1012.345, 2034.567, 101.234], \"transformed_m\": "
      "[4513268.303, 5625533.579, 414.185], \"residual_m\": [0.001, -0.002, null], \"flag\": false}";
  const std::vector<Piece> pieces = {
      {head + ",\n\"archiv\": ["}, {record + ",\n", 550'000}, {record + "]\n}\n"}};
  hardening::WritePieces(dir.file("gross.json"), pieces);
  ASSERT_GT(hardening::TotalSize(pieces), 75 * kMiB);

  const ProgramResult small = hardening::RunBatch(
      {"--apply", "r.json", "--points", "startsystem.txt", "klein.txt"}, dir.path());
  ASSERT_EQ(small.exitCode, 0) << small.err;

  // 64 MiB of address space: less than the file, so it cannot be held.
  const Limits limits{kLimitsWork ? 64 * kMiB : 0, 0};
  // The child starts with this process's resident memory; its peak is set
  // back to that.
  const hardening::PeakGrowth reset;
  const std::size_t ownMemory = reset.valid() ? hardening::StatusBytes("VmRSS:") : 0;
  const ProgramResult big = hardening::RunBatch(
      {"--apply", "gross.json", "--points", "startsystem.txt", "gross.txt"}, dir.path(), limits);
  EXPECT_EQ(big.signal, 0);
  EXPECT_EQ(big.exitCode, 0) << big.err;
  EXPECT_EQ(big.err, small.err);
  EXPECT_EQ(ReadBytes(dir.file("gross.txt")), ReadBytes(dir.file("klein.txt")));

  std::cout << "peak memory: " << big.peakBytes / kMiB << " MiB (this process: "
            << ownMemory / kMiB << " MiB)\n";
  // The child's peak includes at most this process's resident memory when
  // it started.
  if (kLimitsWork && ownMemory != 0) {
    EXPECT_LT(big.peakBytes, ownMemory + 24 * kMiB);
  }
}

struct HostileFile {
  const char* name;
  std::vector<Piece> pieces;  // about 12 MB each
  std::string error;          // with enough memory
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

const std::string kFormatMissing = "Ergebnisdatei ungültig: Schlüssel \"format\" fehlt\n";

const HostileFile kHostileFiles[] = {
    // Each empty value a node of the document it no longer is.
    {"EmptyObjects", {{"["}, {"{},", 4'000'000}, {"{}]"}}, kFormatMissing},
    {"EmptyArrays", {{"["}, {"[],", 4'000'000}, {"[]]"}}, kFormatMissing},
    {"NullsUnderAKey", {{"{\"a\": ["}, {"null,", 2'400'000}, {"null]}"}}, kFormatMissing},
    {"Numbers", {{"{\"a\": ["}, {"1,", 6'000'000}, {"1]}"}}, kFormatMissing},
    {"DeepNesting",
     {{"{\"format\": "}, {"[", 12'000'000}},
     "Ergebnisdatei ungültig: kein JSON (Byte 12000012)\n"},
    {"Blanks", {{" ", 12'000'000}, {"{}"}}, kFormatMissing},
    {"LongFormat",
     {{"{\"format\": \""}, {"x", 12'000'000}, {"\"}"}},
     "Ergebnisdatei ungültig: Schlüssel \"format\" hat einen unbekannten Wert\n"},
};

class HostileResultFileTest : public ::testing::TestWithParam<HostileFile> {};

// Under 300 MB of address space each ends with the text that names what is
// wrong; under 40 MiB with that text or the one for too little memory. Never
// with a signal. (Under AddressSanitizer without the limits.)
TEST_P(HostileResultFileTest, EndsWithItsTextUnderAMemoryLimit) {
  TestDir dir;
  hardening::WritePieces(dir.file("r.json"), GetParam().pieces);
  dir.write("punkte.txt", "1 0 1000 2000 100\n");
  const std::vector<std::string> args = {"--apply", "r.json", "--points", "punkte.txt", "neu.txt"};

  const ProgramResult roomy =
      hardening::RunBatch(args, dir.path(), {kLimitsWork ? 300'000 * 1024 : 0, 0});
  EXPECT_EQ(NotACleanFailure(roomy), "");
  EXPECT_EQ(roomy.err, GetParam().error);
  EXPECT_EQ(roomy.out, "");
  if (!kLimitsWork) return;

  const ProgramResult tight = hardening::RunBatch(args, dir.path(), {40 * kMiB, 0});
  EXPECT_EQ(NotACleanFailure(tight), "");
  EXPECT_TRUE(tight.err == GetParam().error || tight.err == "Zu wenig Arbeitsspeicher\n")
      << tight.err.substr(0, 200);
  EXPECT_FALSE(fs::exists(dir.file("neu.txt")));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileResultFileTest, ::testing::ValuesIn(kHostileFiles),
                         ::testing::PrintToStringParamName());

// A FIFO without a writer would block the open, /dev/zero never ends: each
// is refused at once, naming it, and nothing is written.
TEST(ResultFileTest, AFifoOrADeviceIsRefusedAtOnce) {
  TestDir dir;
  hardening::CopyExamples(dir.path());
  ASSERT_EQ(::mkfifo(dir.file("fifo.json").c_str(), 0600), 0);
  for (const std::string name : {"fifo.json", "/dev/zero", "/dev/null"}) {
    SCOPED_TRACE(name);
    // Ended after 60 s, and held to 300 MB, should the file be read after all.
    const ProgramResult r = hardening::RunBatch(
        {"--apply", name, "--points", "startsystem.txt", "neu.txt"}, dir.path(),
        {kLimitsWork ? 300'000 * 1024 : 0, 60});
    EXPECT_EQ(NotACleanFailure(r), "");
    // A name given relative to the folder is named by its full path too.
    EXPECT_EQ(r.err, "Keine reguläre Datei: " + name + "\n" +
                         (name.starts_with("/") ? "" : "Datei: „" + dir.file(name) + "“\n"));
    EXPECT_FALSE(fs::exists(dir.file("neu.txt")));
  }
}

}  // namespace
