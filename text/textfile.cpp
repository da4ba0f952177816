#include "text/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/texts.h"
#include "text/codepage.h"
#include "text/fileerror.h"

namespace orthavion {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
constexpr char kEndOfFile = '\x1A';

/// A name that can be opened and read to its end: a regular file, a pipe
/// whose writer ends it, or a folder (refused after the open, with its own
/// text). A device may never end (/dev/zero) or wait for a terminal.
bool IsReadableKind(mode_t mode) { return S_ISREG(mode) || S_ISFIFO(mode) || S_ISDIR(mode); }

/// `TryOpenForReading` with `extraFlags` added to the open.
int TryOpen(const std::string& fileName, int extraFlags) {
  if (fileName.empty()) return -EINVAL;
  struct stat st;
  // Judged before the open, which alone may already block (a terminal) or
  // have an effect (a tape).
  if (::stat(fileName.c_str(), &st) == 0 && !IsReadableKind(st.st_mode)) return -ENODEV;
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | extraFlags);
  if (fd < 0) return -RefineOpenError(fileName, errno);
  const int err = ::fstat(fd, &st) != 0         ? errno
                  : S_ISDIR(st.st_mode)         ? EISDIR
                  : !IsReadableKind(st.st_mode) ? ENODEV
                                                : 0;
  if (err == 0) return fd;
  ::close(fd);
  return -err;
}

}  // namespace

int TryOpenForReading(const std::string& fileName) { return TryOpen(fileName, 0); }

int OpenTextFile(const std::string& fileName) {
  const int fd = TryOpenForReading(fileName);
  if (fd == -ENODEV) RaiseCannotOpen(fileName, ENODEV);
  if (fd < 0) RaiseIoError(-fd);
  return fd;
}

bool IsRegularFile(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

int OpenRegularFile(const std::string& fileName) {
  // A FIFO is refused before it is opened too: opening one waits for a
  // writer. The name may have been replaced since: opened without waiting,
  // and examined again on the descriptor.
  struct stat st;
  if (!fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    throw Error(texts::NotRegularFileText(FileNameText(fileName)));
  const int fd = TryOpen(fileName, O_NONBLOCK | O_NOCTTY);
  if (fd == -ENODEV) throw Error(texts::NotRegularFileText(FileNameText(fileName)));
  if (fd < 0) RaiseIoError(-fd);
  if (!IsRegularFile(fd)) {
    ::close(fd);
    throw Error(texts::NotRegularFileText(FileNameText(fileName)));
  }
  if (const int err = WaitingAgain(fd)) {
    ::close(fd);
    RaiseIoError(err);
  }
  return fd;
}

int WaitingAgain(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
}

TextFileReader::TextFileReader(const std::string& fileName) : TextFileReader(OpenTextFile(fileName)) {}

TextFileReader::TextFileReader(int fd) : fd_(fd), buffer_(kBufferSize) {}

TextFileReader::~TextFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextFileReader::Fill() {
  if (eof_) return false;
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    failed_ = true;
    RaiseIoError(errno);
  }
  pos_ = 0;
  end_ = static_cast<std::size_t>(got);
  if (got == 0) {
    eof_ = true;
    return false;
  }
  if (const void* stop = std::memchr(buffer_.data(), kEndOfFile, end_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.data());
    eof_ = true;
  }
  return end_ > 0;
}

bool TextFileReader::SkipPrefix(std::string_view prefix) {
  while (end_ < prefix.size() && !eof_) {
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data() + end_, prefix.size() - end_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      failed_ = true;
      RaiseIoError(errno);
    }
    const char* read = buffer_.data() + end_;
    if (got == 0) {
      eof_ = true;
    } else if (const void* stop = std::memchr(read, kEndOfFile, static_cast<std::size_t>(got))) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.data());
      eof_ = true;
    } else {
      end_ += static_cast<std::size_t>(got);
    }
  }
  if (std::string_view(buffer_.data(), end_).substr(0, prefix.size()) != prefix) return false;
  pos_ = prefix.size();
  return true;
}

bool TextFileReader::AtEnd() {
  while (pos_ == end_) {
    if (!Fill()) return true;
  }
  return false;
}

void TextFileReader::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    if (pos_ == end_ && !Fill()) return;
    const char* begin = buffer_.data() + pos_;
    const std::size_t avail = end_ - pos_;
    const void* lf = std::memchr(begin, '\n', avail);
    const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : avail;
    // Copy the piece, leaving out every CR.
    for (const char* p = begin; p < begin + take;) {
      const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(begin + take - p));
      const char* stop = cr ? static_cast<const char*>(cr) : begin + take;
      line.append(p, stop);
      p = cr ? stop + 1 : stop;
    }
    pos_ += take;
    if (lf) {
      ++pos_;
      return;
    }
  }
}

}  // namespace orthavion
