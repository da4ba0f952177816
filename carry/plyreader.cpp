/*
 * Buffers bytes from a BlockReader for the PLY parts read outside the pipeline. Ensure compacts
 * and refills the buffer, Take and NextLine hand out views into it, and Release returns the unread
 * bytes so that the pipeline continues exactly where this reader stopped.
 */
#include "carry/plyreader.h"

#include <algorithm>

#include "base/error.h"
#include "carry/carrytexts.h"

namespace orthavion {

namespace {
constexpr std::size_t kPiece = std::size_t{1} << 20;
}

bool PlyReader::Ensure(std::size_t n) {
  if (Available() >= n) return true;
  // What was taken goes; what is left moves to the front.
  ByteBuffer kept;
  kept.Append(buffer_.view().substr(at_));
  buffer_ = std::move(kept);
  at_ = 0;
  ByteBuffer piece;
  while (!end_ && buffer_.size() < n) {
    // Asks for at least 1 MiB, or more for a larger request; a failed read marks the end.
    if (!in_.Read(piece, std::max(kPiece, n - buffer_.size()))) {
      end_ = true;
    } else {
      buffer_.Append(piece.view());
    }
  }
  return buffer_.size() >= n;
}

std::string_view PlyReader::Take(std::size_t n) {
  const std::string_view taken = buffer_.view().substr(at_, std::min(n, Available()));
  at_ += taken.size();
  return taken;
}

std::string_view PlyReader::NextLine() {
  for (std::size_t searched = 0;;) {
    const std::string_view bytes = buffer_.view().substr(at_);
    const std::size_t lf = bytes.find('\n', searched);
    if (lf != std::string_view::npos) return Take(lf + 1);
    if (bytes.size() > kLineLimit) throw Error(texts::kPlyLineTooLong);
    searched = bytes.size();
    // Only newly arrived bytes are searched on the next pass; at the end of the file the rest,
    // without an LF, is the last line.
    if (!Ensure(bytes.size() + 1)) return Take(Available());
  }
}

void PlyReader::Release() {
  in_.PutBack(buffer_.view().substr(at_));
  buffer_.Clear();
  at_ = 0;
  end_ = false;  // the reader delivers them again
}

}  // namespace orthavion
