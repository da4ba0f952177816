// libFuzzer target: the PLY command on an arbitrary file, with the
// transformation of one run on fixed point files made at start-up, x, y, z
// kept in their type or written as double by the input's length, in blocks
// of 1 to 256 bytes (see fuzzcheck::CheckPly for the properties checked).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fail.h"
#include "fuzz/folder.h"
#include "fuzz/objcheck.h"
#include "fuzz/plycheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzcheck::ScratchFolder folder("orthavion-fuzz-ply");
  static const orthavion::RunState state = fuzzcheck::FixedTransformation(folder.path());
  const fuzzcheck::Outcome outcome =
      fuzzcheck::CheckPly(folder.path(), state, std::string_view(reinterpret_cast<const char*>(data), size),
                          size % 2 == 1, 1 + size % 256);
  if (!outcome.violation.empty()) fuzzcheck::Fail(outcome.violation);
  return 0;
}
