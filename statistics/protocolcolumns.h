#pragma once
// Columns of the adjustment's protocol tables that a figure may lack.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/protocolwriter.h"
#include "statistics/statisticstexts.h"
#include "text/codepage.h"

namespace orthavion {

/// `text` right-aligned in `width` characters.
inline std::string RightAligned(std::string_view text, std::size_t width) {
  const std::size_t n = Utf8Length(text);
  return std::string(n < width ? width - n : 0, ' ') + std::string(text);
}

/// A test value or MDB in `width` characters, "-" where there is none.
inline void AppendOptional(const ProtocolWriter& out, std::string& line,
                           const std::optional<double>& value, const char* format,
                           std::size_t width) {
  if (value)
    out.Append(line, format, {*value});
  else
    line += RightAligned(texts::kNoTestValue, width);
}

}  // namespace orthavion
