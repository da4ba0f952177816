// The batch program with --obj: the run, then the model carried with the
// same code as the window's command; no model after a failed run; usage.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "estimation/run.h"
#include "carry/obj.h"
#include "support/batchrun.h"
#include "support/testdir.h"

using testsupport::ReadBytes;
using testsupport::RunBatch;
using testsupport::TestDir;
namespace fs = std::filesystem;

namespace {

// Six lines: an 8-bit comment (0xE4), a material reference, a vertex with a fourth value, a vertex
// written with decimal commas, a normal and a face. That gives the "2 Eckpunkte, 6 Datensätze" of
// the status.
const std::string kModel =
    "# Gel\xE4nde\nmtllib m.mtl\nv 1250.004 2250.777 125.660 0.5\nv 1012,345 2034,567 101,234\n"
    "vn 0 0 1\nf 1//1 2//1 1//1\n";

void CopyExamplesAndModel(const TestDir& dir) {
  testsupport::CopyExamples(dir.path());
  dir.write("model.obj", kModel);
}

// The parameter is whether --shorten is given, and so what the shortening question is answered
// with.
class ObjBatchTest : public ::testing::TestWithParam<bool> {};

TEST_P(ObjBatchTest, WritesTheModelAsTheCommandDoes) {
  const bool shorten = GetParam();
  TestDir dir;
  CopyExamplesAndModel(dir);
  // A run without --obj, whose standard output the --obj run has to reproduce unchanged.
  const testsupport::BatchResult plain = RunBatch(dir, "startsystem.txt zielsystem.txt");
  const testsupport::BatchResult r = RunBatch(dir, std::string("startsystem.txt zielsystem.txt --obj model.obj out.obj") +
                                     (shorten ? " --shorten" : ""));
  // The run itself must succeed; its standard error is then exactly the question, answer,
  // explanation and final status, and nothing else.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, plain.out) << "the protocol as without --obj";
  // The answer follows the question's first line, its explanation the
  // answer; the final status names what shortening took off.
  EXPECT_EQ(r.err, std::string("Dateigröße ermitteln\n"
                               "6 Datensätze, bitte warten\n"
                               "Koordinaten kürzen? ") +
                       (shorten ? "Ja" : "Nein") +
                       "\nJa zieht von X und Y des transformierten Modells ganze Vielfache von "
                       "10000 m ab, damit Programme, die mit einfacher Genauigkeit (float) "
                       "rechnen, die Koordinaten genau darstellen; Z und alle anderen Zeilen "
                       "bleiben unverändert.\n"
                       "OBJ-Datei transformiert: 2 Eckpunkte, 6 Datensätze" +
                       (shorten ? "; Koordinaten gekürzt: X − 4510000, Y − 5620000" : "") + "\n");

  // The reference: the same run in-process, then TransformObj with askShorten answering as the
  // flag does and no status or progress callbacks. The batch program's model must match its bytes.
  orthavion::RunState state;
  orthavion::TransformationRun(state, dir.file("startsystem.txt"), dir.file("zielsystem.txt"));
  orthavion::TransformObj(state.TransformationInForce(), dir.file("model.obj"), dir.file("expected.obj"),
                          {.status = {}, .askShorten = [=] { return shorten; }, .progress = {}});
  const std::string expected = ReadBytes(dir.file("expected.obj"));
  EXPECT_EQ(ReadBytes(dir.file("out.obj")), expected);
  // The vertex line follows a CR LF, so the carried model has CR LF line ends. With shortening
  // 4513496.30 − 4510000 gives 3496.30, the X offset the status names.
  EXPECT_NE(expected.find(shorten ? "\r\nv    3496.30" : "\r\nv 4513496.30"), std::string::npos)
      << "point 105 near its target coordinates";
}

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(Shortening, ObjBatchTest, ::testing::Bool());

// The target file is missing, so the run fails before the model is read and no out.obj is created.
TEST(ObjBatchTest, AFailedRunWritesNoModel) {
  TestDir dir;
  CopyExamplesAndModel(dir);
  const testsupport::BatchResult r = RunBatch(dir, "startsystem.txt missing.txt --obj model.obj out.obj");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Datei nicht gefunden\nDatei: „" + dir.file("missing.txt") + "“\n");
  EXPECT_FALSE(fs::exists(dir.file("out.obj")));
}

// The run succeeds and writes its protocol. Writing into a missing folder then fails, its error
// comes last on standard error, and the input model keeps its bytes.
TEST(ObjBatchTest, AFailedModelEndsWithItsError) {
  TestDir dir;
  CopyExamplesAndModel(dir);
  const testsupport::BatchResult r =
      RunBatch(dir, "startsystem.txt zielsystem.txt --obj model.obj nowhere/out.obj");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.ends_with("\nUngültiger Dateiname\nDatei: „" + dir.file("nowhere/out.obj") + "“\n"))
      << r.err;
  EXPECT_EQ(ReadBytes(dir.file("model.obj")), kModel);
  EXPECT_TRUE(fs::exists(dir.file("Trafoprotokoll.txt"))) << "the run itself succeeded";
}

// An output equal to its input is refused before the run. Standard output stays empty, no protocol
// is written and model.obj is untouched. The first line names the file as given, the second by its
// full name.
TEST(ObjBatchTest, AModelWrittenOverItselfRefusesTheWholeCall) {
  TestDir dir;
  CopyExamplesAndModel(dir);
  const testsupport::BatchResult r = RunBatch(dir, "startsystem.txt zielsystem.txt --obj model.obj model.obj");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Dateizugriff verweigert: model.obj\nAusgabe und Eingabe sind dieselbe Datei: „" +
                       dir.file("model.obj") + "“\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadBytes(dir.file("model.obj")), kModel);
  EXPECT_FALSE(fs::exists(dir.file("Trafoprotokoll.txt"))) << "nothing is written";
}

// Each line is malformed: --obj with no or one value, --shorten without --obj, one or three file
// words with --obj, and --obj twice. All exit with 2 before any file is read, so no protocol
// appears although the examples are there.
TEST(ObjBatchTest, AUsageErrorExitsWithTwoBeforeAnyRun) {
  TestDir dir;
  CopyExamplesAndModel(dir);
  for (const char* args :
       {"a b --obj", "a b --obj x", "a b --shorten", "a --obj x y", "a b c --obj x y",
        "a b --obj x y --obj x y"}) {
    const testsupport::BatchResult r = RunBatch(dir, args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("Aufruf: orthavion-batch STARTSYSTEM ZIELSYSTEM [--obj"),
              std::string::npos)
        << args;
  }
  EXPECT_FALSE(fs::exists(dir.file("Trafoprotokoll.txt")));
}

}  // namespace
