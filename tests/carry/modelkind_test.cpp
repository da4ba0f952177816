// A model field's file recognised by its content, and by its extension
// where the content cannot be looked at.
#include "carry/modelkind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/testdir.h"

using orthavion::ModelKind;
using orthavion::RecognizeModel;
using testsupport::TestDir;

namespace {

struct KindCase {
  const char* name;   // the file's name: its extension must not decide
  std::string bytes;  // what it holds
  ModelKind kind;
};

const KindCase kKinds[] = {
    {"scan.dat", std::string("LASF\0\0\0\0", 8) + std::string(220, '\0'), ModelKind::Las},
    {"model.obj", "LASF", ModelKind::Las},  // the content wins over the extension
    {"mesh.dat", "ply\nformat ascii 1.0\nelement vertex 0\nend_header\n", ModelKind::Ply},
    {"mesh.obj", "ply\r\nformat binary_little_endian 1.0\r\n", ModelKind::Ply},
    {"haus.dat", "# Haus\n\nmtllib haus.mtl\nv 1 2 3\n", ModelKind::Obj},
    {"haus.xyz", "v 1000.5 2000.25 100\n", ModelKind::Obj},
    {"bom.dat", "\xEF\xBB\xBFv 1 2 3\n", ModelKind::Obj},
    {"plyfoo.dat", "plyfoo\n", ModelKind::Obj},  // "ply" without its line end is no PLY header
    {"wolke.obj", "  4513268.297 5625533.587 414.183 12 200 200 200\n", ModelKind::Cloud},
    {"wolke.dat", "# Scan\n-1.5 2 3\n", ModelKind::Cloud},
    {"komma.dat", ",5 1 1\n", ModelKind::Cloud},
    {"punkt.dat", "+.5 1 1\r\n", ModelKind::Cloud},
    // Nothing to look at: the extension decides.
    {"leer.xyz", "", ModelKind::Cloud},
    {"leer.PLY", "", ModelKind::Ply},
    {"leer.laz", "\n\n# nur Kommentar\n", ModelKind::Las},
    {"leer.dat", "", ModelKind::Obj},
};

TEST(ModelKindTest, TheContentDecidesWhereThereIsAny) {
  TestDir dir;
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecognizeModel(dir.write(c.name, c.bytes)), c.kind);
  }
}

TEST(ModelKindTest, APipeOrAMissingFileIsKnownByItsExtensionUnread) {
  TestDir dir;
  const std::string pipe = dir.file("scan.las");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(RecognizeModel(pipe), ModelKind::Las);  // would block if it were opened
  EXPECT_EQ(RecognizeModel(dir.file("fehlt.ply")), ModelKind::Ply);
  EXPECT_EQ(RecognizeModel(dir.file("fehlt.obj")), ModelKind::Obj);
  EXPECT_EQ(RecognizeModel(dir.path()), ModelKind::Obj);
}

}  // namespace
