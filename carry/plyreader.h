#pragma once
#include <cstddef>
#include <string_view>

#include "carry/blockreader.h"
#include "carry/bytebuffer.h"

namespace orthavion {

/// Reads the parts of a PLY file that are not carried on the pipeline (its
/// header, the elements around the vertices, an ascii file's lines) from a
/// block reader, in pieces of about 1 MiB, so that memory stays flat.
class PlyReader {
public:
  /// The longest line of an ascii file [bytes].
  static constexpr std::size_t kLineLimit = std::size_t{1} << 20;

  explicit PlyReader(BlockReader& in) : in_(in) {}

  /// Makes the next `n` bytes available at `Data()`; false when the file
  /// ends before (as many as there are are then available).
  bool Ensure(std::size_t n);
  /// The bytes made available; valid until the next call.
  const char* Data() const { return buffer_.data() + at_; }
  std::size_t Available() const { return buffer_.size() - at_; }
  /// Takes the next `n` bytes (at most those available).
  std::string_view Take(std::size_t n);

  /// The next line with its LF (without one at the end of the file), empty
  /// at the end. Throws `Error` for a line longer than `kLineLimit`.
  std::string_view NextLine();

  /// Hands the bytes read ahead back to the block reader.
  void Release();

private:
  BlockReader& in_;
  ByteBuffer buffer_;
  std::size_t at_ = 0;  // the first byte not yet taken
  bool end_ = false;    // the block reader has no more
};

}  // namespace orthavion
