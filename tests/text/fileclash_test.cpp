// One check for a whole call: no output is an input or another output, by
// whatever name or link it is given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/casename.h"
#include "support/errortext.h"
#include "support/testdir.h"
#include "text/fileclash.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TestDir;

// One call to check. An empty clash means no error is expected; otherwise clash names the refused
// output and with names the file it collides with.
struct ClashCase {
  std::string name;
  std::vector<std::string> inputs, outputs;  // relative to the test folder
  std::string clash;                         // the output named, "" when none
  std::string concern;  // the second line's opening, before the name of the file clashed with
  std::string with;     // the file the output clashes with, as the second line names it
};

// The two openings of the error's second line: an output that is an input, and two outputs that
// are one file.
constexpr const char* kIsInput = "Ausgabe und Eingabe sind dieselbe Datei: ";
constexpr const char* kTwice = "Zwei Ausgaben sind dieselbe Datei: ";

class FileClashTest : public ::testing::TestWithParam<ClashCase> {};

TEST_P(FileClashTest, RefusesTheFirstOutputThatIsAlreadyTaken) {
  TestDir dir;
  dir.write("start.txt", "A 0 1 2 3\n");
  dir.write("target.txt", "A 0 4 5 6\n");
  fs::create_directory(dir.path() / "sub");
  // Links give the tests other names for the same files: a symbolic link to start.txt, a hard link
  // to target.txt and a symbolic link to the sub folder.
  fs::create_symlink(dir.path() / "start.txt", dir.path() / "link-to-start.txt");
  fs::create_hard_link(dir.path() / "target.txt", dir.path() / "hard-target.txt");
  fs::create_symlink(dir.path() / "sub", dir.path() / "sublink");
  const auto full = [&](const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    // Empty names stay empty instead of being joined to the folder, so the last case hands over a
    // real empty path.
    for (const std::string& n : names) paths.push_back(n.empty() ? n : dir.file(n));
    return paths;
  };
  const ClashCase& c = GetParam();
  // The expected text has two lines: the refused output's full path, then the concern with the
  // other file's path in „“ quotes.
  EXPECT_EQ(testsupport::ErrorText([&] { orthavion::RefuseFileClashes(full(c.inputs), full(c.outputs)); }),
            c.clash.empty() ? ""
                            : "Dateizugriff verweigert: " + dir.file(c.clash) + "\n" + c.concern +
                                  "„" + dir.file(c.with) + "“");
}

// Example: in TwoOutputsOfOneNewName neither sub/new.txt nor sublink/new.txt exists yet, but both
// resolve to one place. The second is reported, with the first named as the file it clashes with,
// since the first already took that file. The last case expects no error for an empty name and a
// missing folder.
INSTANTIATE_TEST_SUITE_P(
    Calls, FileClashTest,
    ::testing::Values(
        ClashCase{"DistinctFiles", {"start.txt", "target.txt"}, {"out.json", "out.obj"}, "", "", ""},
        ClashCase{"OutputIsAnInput", {"start.txt", "target.txt"}, {"out.json", "start.txt"},
                  "start.txt", kIsInput, "start.txt"},
        ClashCase{"ThroughAnotherPath", {"start.txt"}, {"sub/../target.txt", "sub/../start.txt"},
                  "sub/../start.txt", kIsInput, "start.txt"},
        ClashCase{"ALinkToAnInput", {"start.txt"}, {"link-to-start.txt"}, "link-to-start.txt",
                  kIsInput, "start.txt"},
        ClashCase{"AHardLinkToAnInput", {"target.txt"}, {"hard-target.txt"}, "hard-target.txt",
                  kIsInput, "target.txt"},
        ClashCase{"TwoOutputsOfOneNewName", {"start.txt"}, {"sub/new.txt", "sublink/new.txt"},
                  "sublink/new.txt", kTwice, "sub/new.txt"},
        ClashCase{"TwoOutputsOfOneExistingName", {"start.txt"}, {"target.txt", "hard-target.txt"},
                  "hard-target.txt", kTwice, "target.txt"},
        ClashCase{"ANameThatCannotBeExaminedIsLeftToItsCommand", {"start.txt"},
                  {"", "missing/folder/x.txt"}, "", "", ""}),
    testsupport::CaseName());

}  // namespace
