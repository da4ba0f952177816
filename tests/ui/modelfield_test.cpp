// The model field takes OBJ models, PLY and LAS scans and ASCII clouds,
// each known by its content, and carries it as the batch program's command
// for that format does.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <filesystem>
#include <functional>

#include "carry/las.h"
#include "carry/obj.h"
#include "carry/ply.h"
#include "carry/pointcloud.h"
#include "support/testdir.h"
#include "ui/windowfixture.h"

using testsupport::ReadBytes;
using windowfixture::ExampleRun;

namespace {

using Carry = std::function<void(const orthavion::Transformation&, const std::string& in,
                                 const std::string& out)>;

// Each case gives its input either as a sample file or as raw bytes, the start of the status the
// window must show, and a direct call to the batch command that makes the reference output.
struct ModelCase {
  // An empty name sends the case to `bytes` instead, as the check in the loop below does.
  const char* sample;  // in tests/data/scans, or empty for `bytes`
  std::string bytes;
  const char* status;  // how the final status begins
  Carry carry;         // the format's own command
};

// Four formats: two binary scans read from samples, and two text inputs, an ASCII cloud of four
// numbers per line and a one-vertex OBJ with a face.
const ModelCase kModels[] = {
    {"simple.las", "", "LAS-Datei transformiert",
     [](const orthavion::Transformation& t, const std::string& in, const std::string& out) {
       orthavion::TransformLas(t, in, out, {}, std::nullopt);
     }},
    {"simple_binary.ply", "", "PLY-Datei transformiert",
     [](const orthavion::Transformation& t, const std::string& in, const std::string& out) {
       orthavion::TransformPly(t, in, out, {}, false);
     }},
    {"", "1012.345 2034.567 101.234 17\n1534.120 2011.870 98.456 18\n", "Punktwolke transformiert",
     [](const orthavion::Transformation& t, const std::string& in, const std::string& out) {
       orthavion::TransformPointCloud(t, in, out, {});
     }},
    {"", "# Haus\nv 1000 2000 100\nf 1 1 1\n", "OBJ-Datei transformiert",
     [](const orthavion::Transformation& t, const std::string& in, const std::string& out) {
       orthavion::TransformObj(t, in, out, {});
     }},
};

// The window's output must equal, byte for byte, what the format's own command writes with the
// same transformation; the output keeps the name Transformierte.obj whatever the format.
TEST(ModelFieldTest, EachFormatIsKnownByItsContentAndCarriedByItsCommand) {
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.status);
    // A fresh run per case, so no output of an earlier case is left in the folder.
    ExampleRun r;
    // A name that says nothing of the format.
    const std::string in =
        *c.sample ? r.dir.write("eingang.dat", ReadBytes(std::string(ORTHAVION_TEST_DATA) + "/scans/" + c.sample))
                  : r.dir.write("eingang.dat", c.bytes);
    r.form.EditObj->setText(QString::fromStdString(in));
    r.form.ToolButton3->click();
    ASSERT_TRUE(r.form.errors.isEmpty()) << r.form.errors.join("\n").toStdString();
    EXPECT_TRUE(r.form.StatusBar1->currentMessage().startsWith(c.status))
        << r.form.StatusBar1->currentMessage().toStdString();
    const std::string expected = r.dir.file("erwartet.out");
    // Takes the transformation the window holds, so both outputs come from the same parameters.
    c.carry(r.form.State().TransformationInForce(), in, expected);
    EXPECT_EQ(ReadBytes(r.dir.file("Transformierte.obj")), ReadBytes(expected));
  }
}

// A compressed LAS sample under a neutral name must give exactly one error box, the error status
// and no output file.
TEST(ModelFieldTest, ACompressedScanIsRefusedAndNothingWritten) {
  ExampleRun r;
  const std::string in =
      r.dir.write("scan.dat", ReadBytes(std::string(ORTHAVION_TEST_DATA) + "/scans/simple.laz"));
  r.form.EditObj->setText(QString::fromStdString(in));
  r.form.ToolButton3->click();
  ASSERT_EQ(r.form.errors.size(), 1);
  EXPECT_EQ(r.form.StatusBar1->currentMessage(), "Datei nicht transformiert: Fehler");
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("Transformierte.obj")));
}

}  // namespace
