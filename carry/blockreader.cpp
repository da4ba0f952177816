/*
 * Reads a file descriptor in blocks into `ByteBuffer`s. Bytes read beyond what a block may hold
 * are kept in `carry_`, and `Take` puts them at the front of the next block. Blocks can end after
 * whole lines (`NextLines`, `NextLinesAsTheyAre`) or whole fixed-size records (`NextRecords`).
 * `ContinueLine` reads on through a line longer than a block. The end of file is sticky in `eof_`,
 * and text reads also end at `kEndOfFile`.
 */
#include "carry/blockreader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "text/fileerror.h"
#include "text/textfile.h"

namespace orthavion {

namespace {
constexpr char kEndOfFile = '\x1A';
}

BlockReader::BlockReader(const std::string& fileName) : BlockReader(OpenTextFile(fileName)) {}

// Only a hint to the kernel; its result is ignored.
BlockReader::BlockReader(int fd) : fd_(fd) {
  (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

BlockReader::~BlockReader() {
  // The reader owns the descriptor and closes it.
  if (fd_ >= 0) ::close(fd_);
}

void BlockReader::Fill(ByteBuffer& to, std::size_t bytes, bool text) {
  // Appends until `to` holds `bytes` or the file ends; it never asks for more than is still
  // missing.
  while (!eof_ && to.size() < bytes) {
    const std::size_t want = bytes - to.size();
    char* p = to.Room(want);
    ssize_t got;
    do {
      got = ::read(fd_, p, want);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      // `failed_` is set before the error is raised.
      failed_ = true;
      RaiseIoError(errno);
    }
    if (got == 0) {
      eof_ = true;
      break;
    }
    const auto n = static_cast<std::size_t>(got);
    // In text mode the `kEndOfFile` byte and everything after it are dropped, and reading stops.
    const void* stop = text ? std::memchr(p, kEndOfFile, n) : nullptr;
    if (stop != nullptr) {
      to.Commit(static_cast<const char*>(stop));
      eof_ = true;
    } else {
      to.Commit(p + n);
    }
  }
}

void BlockReader::Take(ByteBuffer& to, std::size_t bytes, bool text) {
  to.Clear();
  // Read-ahead bytes come first, so the file's byte order is kept.
  to.Append(carry_.view());
  carry_.Clear();
  // A request of 0 still reads at least one byte.
  Fill(to, std::max<std::size_t>(bytes, 1), text);
}

bool BlockReader::Read(ByteBuffer& to, std::size_t bytes) {
  Take(to, bytes, false);
  // This happens when `carry_` already held more than was asked for.
  if (to.size() > bytes) {  // more was read ahead than asked for
    carry_.Append(to.view().substr(bytes));
    to.Truncate(bytes);
  }
  return to.size() > 0;
}

void BlockReader::PutBack(std::string_view bytes) {
  ByteBuffer joined;
  joined.Append(bytes);
  joined.Append(carry_.view());
  carry_ = std::move(joined);
}

bool BlockReader::SkipPrefix(std::string_view prefix) {
  Fill(carry_, prefix.size(), true);
  // On a mismatch the bytes stay in `carry_`, so the next read still returns them.
  if (carry_.view().substr(0, prefix.size()) != prefix) return false;
  // Copied first, because the view points into `carry_`, which is cleared next.
  const std::string rest(carry_.view().substr(prefix.size()));
  carry_.Clear();
  carry_.Append(rest);
  return true;
}

BlockReader::Piece BlockReader::NextLines(ByteBuffer& block, std::size_t limit) {
  Take(block, limit, true);
  // Fill stops short only at the end of the file.
  if (block.size() == 0) return Piece::End;
  const std::string_view bytes = block.view();
  // The block ends after its last LF; the partial line after it waits in `carry_`.
  const std::size_t lastLf = bytes.rfind('\n');
  if (lastLf != std::string_view::npos) {
    carry_.Append(bytes.substr(lastLf + 1));
    block.Truncate(lastLf + 1);
    return Piece::Records;
  }
  // Without an LF before the file ends, the block is only the start of a line longer than `limit`.
  return eof_ ? Piece::Records : Piece::LineStart;
}

BlockReader::Piece BlockReader::NextLinesAsTheyAre(ByteBuffer& block, std::size_t bytes, std::int64_t most,
                                                     std::size_t longest) {
  Take(block, std::max<std::size_t>(bytes, 1), false);
  // A first line longer than the block is read on, up to `longest`.
  while (block.view().find('\n') == std::string_view::npos && !eof_ && block.size() <= longest)
    Fill(block, std::min(2 * block.size(), longest + 1), false);
  if (block.size() == 0) return Piece::End;
  const std::string_view bytesRead = block.view();
  std::size_t end = 0;
  // Takes up to `most` lines, and at least one.
  for (std::int64_t lines = 0; lines < std::max<std::int64_t>(most, 1); ++lines) {
    const std::size_t lf = bytesRead.find('\n', end);
    if (lf == std::string_view::npos) break;
    end = lf + 1;
  }
  if (end == 0) {
    if (!eof_) return Piece::LineStart;
    end = bytesRead.size();  // the file's last line, without LF
  }
  carry_.Append(bytesRead.substr(end));
  block.Truncate(end);
  return Piece::Records;
}

bool BlockReader::ContinueLine(ByteBuffer& piece, std::size_t limit) {
  piece.Clear();
  Fill(piece, std::max<std::size_t>(limit, 1), true);
  const std::string_view bytes = piece.view();
  const std::size_t lf = bytes.find('\n');
  // With no LF, true means the line ended at the end of the file, and false means more of it
  // follows.
  if (lf == std::string_view::npos) return eof_;
  carry_.Append(bytes.substr(lf + 1));
  // Unlike `NextLines`, the LF itself is dropped.
  piece.Truncate(lf);
  return true;
}

BlockReader::Piece BlockReader::NextRecords(ByteBuffer& block, std::size_t records, std::size_t recordBytes) {
  // A request of 0 records is treated as 1; `recordBytes` must not be zero, since it is used as a
  // divisor below.
  const std::size_t most = std::max<std::size_t>(records, 1) * recordBytes;
  Take(block, most, false);
  // With 34-byte records, 100 bytes give 68 bytes for the block and 32 for `carry_`. The `min` is
  // needed when `carry_` supplied more than `most`.
  const std::size_t whole = std::min(block.size() - block.size() % recordBytes, most);
  carry_.Append(block.view().substr(whole));
  block.Truncate(whole);
  // A trailing partial record stays in `carry_`, and `End` is returned.
  return whole > 0 ? Piece::Records : Piece::End;
}

}  // namespace orthavion
