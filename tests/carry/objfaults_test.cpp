// How the OBJ command fails: never over its own input, never leaving a
// partial model or destroying an earlier one, never without a complete
// transformation, and with the system's texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/error.h"
#include "estimation/run.h"
#include "carry/objtestsupport.h"
#include "support/casename.h"
#include "support/errortext.h"

using objtest::Shown;
using testsupport::ReadBytes;
using testsupport::TestDir;
namespace fs = std::filesystem;

namespace {

// A one-vertex model whose face names vertex 1 three times; several tests read the input back
// afterwards and compare it with these bytes to show that a failure never touched the input.
const std::string kModel = "# Modell\nv 11 22 33\nf 1 1 1\n";

/// The names in `dir`, sorted.
std::vector<std::string> Entries(const TestDir& dir) { return testsupport::Entries(dir.path()); }

/// Runs the command and returns its error text ("" when it succeeded).
std::string ErrorOf(const orthavion::RunState& state, const std::string& in,
                    const std::string& out, Shown& shown) {
  // The command takes the transformation from `state.TransformationInForce()`, so a state without
  // a complete transformation is refused there. Whatever the recording view is shown (statuses,
  // progress, questions) is collected in `shown` so the tests can check how far the command got.
  return testsupport::ErrorText(
      [&] { orthavion::TransformObj(state.TransformationInForce(), in, out, objtest::RecordingView(shown, true)); });
}

// (a) The output names the input: refused before anything is written.
enum class Alias { SameName, OtherSpelling, HardLink, SymbolicLink };

void PrintTo(Alias a, std::ostream* os) {
  // Indexed by the enum's value, so the order here must follow the order of the `Alias`
  // declaration, or the cases get the wrong names.
  static const char* const names[] = {"SameName", "OtherSpelling", "HardLink", "SymbolicLink"};
  *os << names[static_cast<int>(a)];
}

class ObjOwnInputTest : public ::testing::TestWithParam<Alias> {};

TEST_P(ObjOwnInputTest, IsRefusedAndTheInputStaysUnchanged) {
  TestDir dir;
  const std::string in = dir.write("model.obj", kModel);
  // `out` starts equal to `in`, which is the whole of the SameName case; every other case gives a
  // different path string that still reaches the same file.
  std::string out = in;
  switch (GetParam()) {
    case Alias::SameName:
      break;
    case Alias::OtherSpelling:
      // The "." component makes the string differ from `in` while it resolves to the same file, so
      // comparing the path strings would not catch it.
      out = (dir.path() / "." / "model.obj").string();
      break;
    case Alias::HardLink:
      out = dir.file("link.obj");
      fs::create_hard_link(in, out);
      break;
    case Alias::SymbolicLink:
      out = dir.file("link.obj");
      fs::create_symlink(in, out);
      break;
  }
  // The folder's entries taken before the call, so any created output or leftover temporary file
  // shows up as a difference.
  const auto before = Entries(dir);
  Shown shown;
  // The refusal says that the output is the input, and names the input.
  EXPECT_EQ(ErrorOf(objtest::ExampleState(), in, out, shown),
            "Dateizugriff verweigert\nAusgabe und Eingabe sind dieselbe Datei: „" + in + "“");
  EXPECT_EQ(ReadBytes(in), kModel);
  EXPECT_EQ(Entries(dir), before);
  // No question was asked: the refusal comes before any prompt.
  EXPECT_EQ(shown.questions, 0);
}

INSTANTIATE_TEST_SUITE_P(Aliases, ObjOwnInputTest,
                         ::testing::Values(Alias::SameName, Alias::OtherSpelling,
                                           Alias::HardLink, Alias::SymbolicLink),
                         testsupport::PrintedName());

// (b) An output that cannot be created or written.
struct OutputCase {
  const char* name;
  const char* output;  // relative to the test folder unless absolute
  const char* error;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class ObjOutputFailureTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ObjOutputFailureTest, EndsWithTheIoErrorAndLeavesNoFile) {
  const OutputCase& c = GetParam();
  TestDir dir;
  fs::create_directory(dir.path() / "folder");
  const std::string in = dir.write("model.obj", kModel);
  // An absolute or empty output is used as it stands; an empty one must stay "" so the empty-name
  // case reaches the command, and any other is placed in the test folder.
  const std::string out = c.output[0] == '/' || c.output[0] == 0 ? c.output : dir.file(c.output);
  // A device such as /dev/full may not exist on every system; without it the case cannot fail the
  // way it expects.
  if (c.output[0] == '/' && !fs::exists(c.output)) GTEST_SKIP() << "no " << c.output;
  Shown shown;
  // `InFolder` is given the folder's path so the expected texts, which write <Ordner> for it, do
  // not depend on where the temporary folder lies.
  EXPECT_EQ(testsupport::InFolder(ErrorOf(objtest::ExampleState(), in, out, shown), dir.path().string()),
            c.error);
  EXPECT_EQ(ReadBytes(in), kModel);
  // Only the entries made by the test remain: no output and no temporary file beside it or inside
  // "folder".
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"folder", "model.obj"}));
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ObjOutputFailureTest,
    ::testing::Values(OutputCase{"MissingFolder", "nowhere/out.obj",
                                 "Ungültiger Dateiname\nDatei: „<Ordner>/nowhere/out.obj“"},
                      // An empty field is named by its role.
                      OutputCase{"EmptyName", "", "Ungültiger Dateiname\nAusgabedatei: kein Dateiname angegeben"},
                      OutputCase{"AFolder", "folder", "Dateizugriff verweigert\nDatei: „<Ordner>/folder“"},
                      OutputCase{"FullDevice", "/dev/full", "E/A-Fehler 28\nDatei: „/dev/full“"}),
    testsupport::CaseName());

// The output is a character device: it must be written as it is, and afterwards it is still a
// character device rather than a regular file put in its place.
TEST(ObjOutputTest, ADeviceIsWrittenDirectly) {
  TestDir dir;
  if (!fs::is_character_file("/dev/null")) GTEST_SKIP();
  Shown shown;
  EXPECT_EQ(ErrorOf(objtest::ExampleState(), dir.write("model.obj", kModel), "/dev/null", shown),
            "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(ObjOutputTest, AReadOnlyFolderIsRefused) {
  TestDir dir;
  const std::string in = dir.write("model.obj", kModel);
  fs::create_directory(dir.path() / "locked");
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // Root can write despite the permission bits, so the refusal cannot be observed there.
  if (::access((dir.path() / "locked").c_str(), W_OK) == 0) GTEST_SKIP() << "running as root";
  Shown shown;
  EXPECT_EQ(ErrorOf(objtest::ExampleState(), in, dir.file("locked/out.obj"), shown),
            "Dateizugriff verweigert");
}

// (b) A failure part-way, after blocks of the model have been written.
struct PartWayCase {
  const char* name;
  const char* lastLine;
  double scale;
};

void PrintTo(const PartWayCase& c, std::ostream* os) { *os << c.name; }

class ObjPartWayTest : public ::testing::TestWithParam<PartWayCase> {};

TEST_P(ObjPartWayTest, KeepsTheEarlierOutputAndLeavesNoTemporaryFile) {
  const PartWayCase& c = GetParam();
  TestDir dir;
  std::string model;
  for (int i = 0; i < 100000; ++i) model += "v 11 22 33\nf 1 2 3\n";
  model += c.lastLine;
  const std::string in = dir.write("model.obj", model);
  // An earlier output with known bytes, which must survive the failed run unchanged.
  const std::string out = dir.write("out.obj", "alt\r\n");
  Shown shown;
  EXPECT_EQ(ErrorOf(objtest::ExampleState(1000010.0, c.scale), in, out, shown),
            "Gleitkommaüberlauf\nZeile 200001 in „" + in + "“");
  EXPECT_EQ(ReadBytes(out), "alt\r\n");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"model.obj", "out.obj"}));
  // The last status is still the record count, 200000 records before the bad line, with nothing
  // after it to report completion.
  EXPECT_EQ(shown.statuses.back(), "200000 Datensätze, bitte warten") << "no completion";
}

INSTANTIATE_TEST_SUITE_P(
    Overflows, ObjPartWayTest,
    ::testing::Values(PartWayCase{"Computed", "v 1e308 1e308 1e308", 10.0},
                      PartWayCase{"Read", "v 1 2 1e400", 1.0}),
    testsupport::CaseName());

// The input cannot be opened: the count fails before either file is opened.
struct InputCase {
  const char* name;
  const char* input;  // relative to the test folder
  const char* reason;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class ObjInputFailureTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(ObjInputFailureTest, NamesTheFullPathAndTheReason) {
  const InputCase& c = GetParam();
  TestDir dir;
  fs::create_directory(dir.path() / "folder");
  // An empty input stays "" instead of becoming the folder's own path.
  const std::string in = c.input[0] ? dir.file(c.input) : "";
  Shown shown;
  EXPECT_EQ(ErrorOf(objtest::ExampleState(), in, dir.file("out.obj"), shown),
            "Datei " + in + " kann nicht geöffnet werden. " + c.reason +
                (in.empty() ? "\nEingabedatei: kein Dateiname angegeben" : ""));
  // Only the file-size status was shown: the failure came while counting, before either file was
  // opened.
  EXPECT_EQ(shown.statuses, std::vector<std::string>{"Dateigröße ermitteln"});
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"folder"});
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ObjInputFailureTest,
    ::testing::Values(
        InputCase{"Missing", "model.obj", "Das System kann die angegebene Datei nicht finden"},
        InputCase{"MissingFolder", "nowhere/model.obj",
                  "Das System kann den angegebenen Pfad nicht finden"},
        InputCase{"AFolder", "folder", "Zugriff verweigert"},
        InputCase{"EmptyName", "", "Die Syntax für den Dateinamen ist falsch"}),
    testsupport::CaseName());

// (c) No complete transformation: refused before anything is shown or written.
orthavion::RunState Fresh() { return orthavion::RunState(); }
// A state that held a transformation, then a run that stopped at its scale
// (one control point: the centroids and R are formed, the scale is 0/0).
orthavion::RunState StoppedBeforeTheScale() {
  // Starts from a state holding a transformation; the failed run must still leave none in force,
  // or the test would not see a refusal.
  orthavion::RunState s = objtest::ExampleState();
  TestDir dir;
  EXPECT_THROW(orthavion::TransformationRun(s, dir.write("s.txt", "A 0 1 2 3\n"),
                                            dir.write("t.txt", "A 0 4 5 6\n")),
               orthavion::Error);
  return s;
}
// The same before the centroids (no control point at all).
orthavion::RunState StoppedAtTheCentroids() {
  // The two files share no point name (A against B), so there is no control point at all.
  orthavion::RunState s = objtest::ExampleState();
  TestDir dir;
  EXPECT_THROW(orthavion::TransformationRun(s, dir.write("s.txt", "A 0 1 2 3\n"),
                                            dir.write("t.txt", "B 0 4 5 6\n")),
               orthavion::Error);
  return s;
}

struct StateCase {
  const char* name;
  // A function rather than a state, so each test builds its state when it runs.
  orthavion::RunState (*make)();
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class ObjNoTransformationTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ObjNoTransformationTest, IsRefusedAndNothingIsWritten) {
  TestDir dir;
  const std::string in = dir.write("model.obj", kModel);
  Shown shown;
  EXPECT_EQ(ErrorOf(GetParam().make(), in, dir.file("out.obj"), shown),
            "Keine Transformation vorhanden: bitte zuerst die Transformation berechnen");
  // Nothing shown and no output file: the refusal comes before the command starts any work.
  EXPECT_TRUE(shown.statuses.empty());
  EXPECT_TRUE(shown.progress.empty());
  EXPECT_EQ(shown.questions, 0);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"model.obj"});
}

INSTANTIATE_TEST_SUITE_P(States, ObjNoTransformationTest,
                         ::testing::Values(StateCase{"Fresh", &Fresh},
                                           StateCase{"StoppedBeforeTheScale", &StoppedBeforeTheScale},
                                           StateCase{"StoppedAtTheCentroids", &StoppedAtTheCentroids}),
                         testsupport::CaseName());

TEST(ObjNoTransformationTest, ARunThatFailsBeforeChangingTheStateKeepsTheLastOne) {
  TestDir dir;
  for (const char* f : {"startsystem.txt", "zielsystem.txt"})
    fs::copy_file(fs::path(ORTHAVION_SOURCE_DIR "/examples") / f, dir.path() / f);
  orthavion::RunState state;
  orthavion::TransformationRun(state, dir.file("startsystem.txt"), dir.file("zielsystem.txt"));
  const std::string in = dir.write("model.obj", "v 1250 2250 120\n");
  orthavion::TransformObj(state.TransformationInForce(), in, dir.file("first.obj"), {});
  // A missing target file makes the run throw; the second output must then match the first,
  // showing that the transformation in force was kept.
  EXPECT_THROW(orthavion::TransformationRun(state, dir.file("startsystem.txt"),
                                            dir.file("missing.txt")),
               orthavion::Error);
  orthavion::TransformObj(state.TransformationInForce(), in, dir.file("second.obj"), {});
  EXPECT_EQ(ReadBytes(dir.file("second.obj")), ReadBytes(dir.file("first.obj")));
  // The output starts with a vertex line whose X begins with 4513, so the vertex was carried into
  // the target system and not copied unchanged.
  EXPECT_EQ(ReadBytes(dir.file("first.obj")).rfind("v 4513", 0), 0u);
}

}  // namespace
