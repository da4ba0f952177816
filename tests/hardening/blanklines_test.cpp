// A start file of twenty million blank lines around the example's records
// (once 7.3 GB of memory and 6 GB of protocol for 10^8 such lines, each an
// empty point): the batch program skips them in memory that does not grow
// with their number, and its protocol is the example's, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "hardening/bigfile.h"
#include "hardening/hardeningsupport.h"
#include "hardening/program.h"
#include "hardening/sanitizer.h"

using hardening::Piece;
using testsupport::ReadBytes;
using testsupport::TestDir;

namespace {

constexpr std::size_t kBlankLines = 20'000'000;

TEST(BlankLinesTest, TwentyMillionBlankLinesTakeNoMemoryAndNoProtocol) {
  TestDir plain, blank;
  hardening::CopyExamples(plain.path());
  const std::string start = ReadBytes(plain.file("startsystem.txt"));
  blank.write("zielsystem.txt", ReadBytes(plain.file("zielsystem.txt")));
  // Empty lines before the records, lines of blanks and tabs after them.
  const std::vector<Piece> pieces = {
      {"\n", kBlankLines / 2}, {start}, {" \t\r\n", kBlankLines / 4}, {"\r\n", kBlankLines / 4}};
  hardening::WritePieces(blank.file("startsystem.txt"), pieces);

  const hardening::ProgramResult expected =
      hardening::RunBatch({"startsystem.txt", "zielsystem.txt"}, plain.path());
  const hardening::ProgramResult r =
      hardening::RunBatch({"startsystem.txt", "zielsystem.txt"}, blank.path());
  ASSERT_EQ(expected.exitCode, 0) << expected.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // The same run without the blank lines is the measure: the peaks of both
  // children hold the same share of this test program's memory. Not judged
  // under AddressSanitizer, whose allocator keeps freed blocks in a
  // quarantine.
  std::cout << "peak memory: " << (r.peakBytes >> 10) << " KiB with "
            << hardening::TotalSize(pieces) << " bytes of blank lines and records, "
            << (expected.peakBytes >> 10) << " KiB without the blank lines\n";
  if (!hardening::kAddressSanitizer) {
    ASSERT_GT(expected.peakBytes, 0u);
    EXPECT_LT(r.peakBytes, expected.peakBytes + (std::size_t{8} << 20));
  }

  // The outputs are compared by size first, so that a failure does not
  // print them.
  ASSERT_EQ(r.out.size(), expected.out.size());
  EXPECT_TRUE(r.out == expected.out);
  const std::string golden = ORTHAVION_TEST_DATA "/golden/example-protocol.txt";
  ASSERT_EQ(std::filesystem::file_size(blank.file("Trafoprotokoll.txt")),
            std::filesystem::file_size(golden));
  EXPECT_EQ(ReadBytes(blank.file("Trafoprotokoll.txt")), ReadBytes(golden));
}

}  // namespace
