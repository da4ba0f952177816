// libFuzzer target: the LAS command on an arbitrary file, with the
// transformation of one run on fixed point files made at start-up, in
// blocks of 1 to 64 records' bytes (see fuzzcheck::CheckLas for the
// properties checked).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fail.h"
#include "fuzz/folder.h"
#include "fuzz/lascheck.h"
#include "fuzz/objcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzcheck::ScratchFolder folder("orthavion-fuzz-las");
  static const orthavion::RunState state = fuzzcheck::FixedTransformation(folder.path());
  const fuzzcheck::Outcome outcome = fuzzcheck::CheckLas(
      folder.path(), state, std::string_view(reinterpret_cast<const char*>(data), size), 1 + size % 2048);
  if (!outcome.violation.empty()) fuzzcheck::Fail(outcome.violation);
  return 0;
}
