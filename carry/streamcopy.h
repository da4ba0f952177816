#pragma once
#include <cstdint>
#include <limits>

#include "carry/blockreader.h"
#include "text/replacingfile.h"

namespace orthavion {

/// Replaces the bytes of `to` by the next `bytes` bytes of `in`; false when
/// the file ends before.
bool ReadExactly(BlockReader& in, ByteBuffer& to, std::size_t bytes);

/// Copies the next `bytes` bytes of `in` to `out` (`out` null: reads past
/// them), piece by piece in flat memory; returns how many there were, fewer
/// only at the end of the file. Throws `Error` for a failed read or write.
std::uint64_t CopyBytes(BlockReader& in, ReplacingFile* out,
                        std::uint64_t bytes = std::numeric_limits<std::uint64_t>::max());

}  // namespace orthavion
