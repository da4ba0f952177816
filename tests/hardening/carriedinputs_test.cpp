// What a carried input may be beside a regular file, and what it may begin
// with: a pipe (standard input, a named pipe, a shell's process
// substitution) is carried in one pass to the same bytes as the file; a
// UTF-8 byte-order mark is no part of the first point; an empty input gives
// an empty output; a device is refused at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hardening/hardeningsupport.h"
#include "hardening/program.h"
#include "support/casename.h"
#include "support/testdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TestDir;

/// A format carried with --apply, and an input of a few hundred lines.
struct Format {
  const char* name;
  const char* option;
  const char* file;
  std::string content;
};

std::string Repeated(const std::string& lines, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += lines;
  return all;
}

const Format kFormats[] = {
    {"Cloud", "--xyz", "c.xyz", Repeated("1012.345 2034.567 101.234 255 0 0\n1013,5;2035,25;102\n", 300)},
    {"PointFile", "--points", "s.txt", Repeated("N1 0 1012.345 2034.567 101.234 rest\nN2 7 1012,5 2034,5 101,5\n", 300)},
    {"Model", "--obj", "m.obj", Repeated("v 1012.345 2034.567 101.234\nf 1 1 1\n", 300)},
};

/// A folder with the result of the examples (r.json), `format`'s input
/// holding `content`, and an earlier output "alt".
void Prepare(const TestDir& dir, const Format& format, const std::string& content) {
  hardening::CopyExamples(dir.path());
  ASSERT_EQ(hardening::RunBatch({"startsystem.txt", "zielsystem.txt", "--json", "r.json"}, dir.path())
                .exitCode,
            0);
  dir.write(format.file, content);
  dir.write("out", "alt");
}

/// The output of carrying `format`'s input as a regular file.
std::string CarriedFromTheFile(const Format& format, const std::string& content) {
  TestDir dir;
  Prepare(dir, format, content);
  const hardening::ProgramResult r =
      hardening::RunBatch({"--apply", "r.json", format.option, format.file, "out"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return ReadBytes(dir.path() / "out");
}

enum class Pipe { StandardInput, Named, Substituted };

struct PipeCase {
  const char* name;
  Pipe pipe;
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class PipedInputTest : public ::testing::TestWithParam<std::tuple<Format, PipeCase>> {};

TEST_P(PipedInputTest, IsCarriedInOnePassLikeTheFile) {
  const auto& [format, pipe] = GetParam();
  TestDir dir;
  Prepare(dir, format, format.content);
  const std::string carry = std::string(ORTHAVION_BATCH) + " --apply r.json " + format.option;
  const std::string script =
      pipe.pipe == Pipe::StandardInput ? "cat " + std::string(format.file) + " | " + carry + " /dev/stdin out"
      : pipe.pipe == Pipe::Named
          ? "mkfifo rohr && (cat " + std::string(format.file) + " > rohr &) && " + carry + " rohr out"
          : carry + " <(cat " + std::string(format.file) + ") out";
  const hardening::ProgramResult r =
      hardening::RunProgram({"/bin/bash", "-c", script}, dir.path(), {.seconds = 60});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir.path() / "out"), CarriedFromTheFile(format, format.content));
  // Not counted beforehand: the status says it is read as it comes, and the
  // counts come at the end.
  EXPECT_NE(r.err.find("Datenstrom wird gelesen, bitte warten\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" 600 Datensätze\n"), std::string::npos) << r.err;
}

std::string FormatAndPipeName(const ::testing::TestParamInfo<std::tuple<Format, PipeCase>>& info) {
  return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipedInputTest,
                         ::testing::Combine(::testing::ValuesIn(kFormats),
                                            ::testing::Values(PipeCase{"StandardInput", Pipe::StandardInput},
                                                              PipeCase{"Named", Pipe::Named},
                                                              PipeCase{"Substituted", Pipe::Substituted})),
                         FormatAndPipeName);

class InputStartTest : public ::testing::TestWithParam<Format> {};

// An editor's byte-order mark is copied, and the first point is carried as
// every other.
TEST_P(InputStartTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
  const Format& format = GetParam();
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(CarriedFromTheFile(format, bom + format.content), bom + CarriedFromTheFile(format, format.content));
}

TEST_P(InputStartTest, AnEmptyInputGivesAnEmptyOutput) {
  EXPECT_EQ(CarriedFromTheFile(GetParam(), ""), "");
}

// A device may never end: refused at once, naming it; the earlier output stays.
TEST_P(InputStartTest, ADeviceIsRefused) {
  const Format& format = GetParam();
  TestDir dir;
  Prepare(dir, format, format.content);
  const hardening::ProgramResult r = hardening::RunBatch(
      {"--apply", "r.json", format.option, "/dev/zero", "out"}, dir.path(), {.seconds = 60});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.ends_with(
      "Datei /dev/zero kann nicht geöffnet werden. Das ist keine Datei, sondern ein Gerät oder ein Socket\n"))
      << r.err;
  EXPECT_EQ(ReadBytes(dir.path() / "out"), "alt");
}

INSTANTIATE_TEST_SUITE_P(Formats, InputStartTest, ::testing::ValuesIn(kFormats), testsupport::CaseName());

// Lines that a reader takes for points but that are not carried (decimal
// commas between blanks, two coordinates) are named with the status; a
// point count alone and a header are not.
TEST(CloudTest, LinesWithNumbersCopiedUntransformedAreNamed) {
  const Format cloud{"Cloud", "--xyz", "c.xyz", ""};
  for (const auto& [content, status] : std::vector<std::pair<std::string, std::string>>{
           {"2\nX Y Z\n1012.345 2034.567 101.234\n1012,345 2034,567 101,234\n1012.3 2034.5\n",
            "Punktwolke transformiert: 1 Punkte, 5 Datensätze; 2 Zeilen mit Zahlen unverändert kopiert "
            "(erste: Zeile 4)\n"},
           {"1,5 2,5 3,5\n", "Punktwolke transformiert: 0 Punkte, 1 Datensätze; 1 Zeile mit Zahlen "
                             "unverändert kopiert (erste: Zeile 1)\n"},
           {"2\n1012.345 2034.567 101.234\n", "Punktwolke transformiert: 1 Punkte, 2 Datensätze\n"}}) {
    SCOPED_TRACE(content);
    TestDir dir;
    Prepare(dir, cloud, content);
    const hardening::ProgramResult r =
        hardening::RunBatch({"--apply", "r.json", "--xyz", "c.xyz", "out"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.ends_with(status)) << r.err;
  }
}

}  // namespace
