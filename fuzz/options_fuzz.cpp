// libFuzzer target: the batch program's command line read from arbitrary
// words (see fuzzcheck::CommandWords for how an input becomes words and
// fuzzcheck::CheckCommandLine for the properties checked).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fail.h"
#include "fuzz/optionscheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The rules here must name the options of the parser's table.
  static const std::string table = fuzzcheck::CheckOptionTable();
  if (!table.empty()) fuzzcheck::Fail(table);
  const fuzzcheck::OptionsOutcome outcome =
      fuzzcheck::CheckOptions(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!outcome.violation.empty()) fuzzcheck::Fail(outcome.violation);
  return 0;
}
