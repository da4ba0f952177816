/*
 * Reads exact byte counts and copies byte ranges from a BlockReader, reusing one buffer of at most
 * 1 MiB per piece, so memory stays flat however many bytes are copied.
 */
#include "carry/streamcopy.h"

#include <algorithm>

#include "text/fileerror.h"

namespace orthavion {

namespace {
constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
}

bool ReadExactly(BlockReader& in, ByteBuffer& to, std::size_t bytes) {
  // A zero count skips the read and only empties `to`.
  if (bytes == 0) {
    to.Clear();
    return true;
  }
  in.Read(to, bytes);
  return to.size() == bytes;
}

std::uint64_t CopyBytes(BlockReader& in, ReplacingFile* out, std::uint64_t bytes) {
  ByteBuffer piece;
  std::uint64_t copied = 0;
  // The loop ends when `bytes` are reached or Read returns false, which leaves `copied` short.
  while (copied < bytes && in.Read(piece, static_cast<std::size_t>(std::min(kPiece, bytes - copied)))) {
    if (out != nullptr)
      if (const int err = out->Write(piece.view())) RaiseIoError(err);
    copied += piece.size();
  }
  return copied;
}

}  // namespace orthavion
