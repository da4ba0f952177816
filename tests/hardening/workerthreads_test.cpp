// A carrying command whose worker threads cannot start (no address space
// left for their stacks, a process limit) carries the file on its own
// thread: the same bytes, no "Interner Programmfehler".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hardening/hardeningsupport.h"
#include "hardening/program.h"
#include "hardening/sanitizer.h"
#include "support/testdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TestDir;

TEST(WorkerThreadTest, ACommandWhoseWorkersCannotStartCarriesOnItsOwnThread) {
  if (hardening::kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
  TestDir dir;
  hardening::CopyExamples(dir.path());
  ASSERT_EQ(hardening::RunBatch({"startsystem.txt", "zielsystem.txt", "--json", "r.json"}, dir.path())
                .exitCode,
            0);
  {
    std::ofstream cloud(dir.path() / "c.xyz", std::ios::binary);
    for (int i = 0; i < 100000; ++i) cloud << 1000 + i % 997 << ".125 " << 2000 + i % 991 << ".5 101.25 7\n";
  }
  const hardening::ProgramResult free =
      hardening::RunBatch({"--apply", "r.json", "--xyz", "c.xyz", "frei.xyz"}, dir.path());
  ASSERT_EQ(free.exitCode, 0) << free.err;

  // A thread's stack is as large as the stack limit: 4 GB each cannot be
  // mapped within 3 GB of address space, while the program itself fits.
  const hardening::ProgramResult limited = hardening::RunProgram(
      {"/bin/bash", "-c", "ulimit -s 4000000 && ulimit -v 3000000 && exec \"$0\" \"$@\"", ORTHAVION_BATCH,
       "--apply", "r.json", "--xyz", "c.xyz", "eng.xyz"},
      dir.path());
  EXPECT_EQ(limited.exitCode, 0) << limited.err;
  EXPECT_EQ(limited.err, free.err);
  EXPECT_EQ(ReadBytes(dir.path() / "eng.xyz"), ReadBytes(dir.path() / "frei.xyz"));
}

}  // namespace
