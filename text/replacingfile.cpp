#include "text/replacingfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "text/fileerror.h"
#include "text/temporaryfiles.h"
#include "text/textfile.h"

namespace orthavion {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

int CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<int>(mask);
}

constexpr std::string_view kTempMark = ".orthavion-";
constexpr std::size_t kTempRandom = 6;  // the X of mkostemp's pattern

/// The start of the name of every temporary file for `target`'s name.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + std::string(kTempMark);
}

/// Removes the temporary files for `target` that a killed run left behind:
/// named as ours, regular files of this user, locked by nobody and last
/// written `kStaleSeconds` ago or earlier. Anything else in the folder is
/// left alone.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTempRandom || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; }))
      continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                       ::time(nullptr) - st.st_mtime >= ReplacingFile::kStaleSeconds &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) {
    const InterruptsHeld held;
    ::unlink(temp_.c_str());
    UnregisterTemporaryFile(temp_.c_str());
  }
}

int ReplacingFile::Create(const std::string& target) {
  if (target.empty()) return EINVAL;
  target_ = target;
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    const auto resolved = std::filesystem::canonical(target_, ec);
    if (!ec) target_ = resolved.string();
  }

  struct stat st;
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (exists && !S_ISREG(st.st_mode)) {
    direct_ = true;
    // Not blocking in the open: a pipe without a reader is an error now,
    // not a wait for ever.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return errno;
    if (const int err = WaitingAgain(fd_)) return err;
  } else {
    // A write-protected file is the user's way of keeping it.
    if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    const std::filesystem::path path(target_);
    if (path.filename().empty()) return EISDIR;
    RemoveStaleTemporaries(path);
    std::string pattern = (path.parent_path() / (TemporaryPrefix(path) + "XXXXXX")).string();
    {
      const InterruptsHeld held;  // made, locked and registered as one step
      fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
      if (fd_ < 0) return RefineOpenError(target_, errno);
      (void)::flock(fd_, LOCK_EX | LOCK_NB);  // held until the file is renamed
      temp_ = std::move(pattern);
      RegisterTemporaryFile(temp_.c_str());
    }
    // The new file gets the permissions that replacing the old one keeps, or
    // those of any newly created file.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    (void)::fchmod(fd_, mode);
  }
  // Not zero-filled: only what Write copied in is ever written out.
  buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  used_ = 0;
  return 0;
}

int ReplacingFile::Flush() {
  if (const int err = WriteOut({buffer_.get(), used_})) return err;
  used_ = 0;
  return 0;
}

int ReplacingFile::WriteOut(std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!direct_ && !bytes.empty()) {
    // Start writing the bytes to the disk now, so that the final fsync of a
    // large file finds little left to do.
    (void)::sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(bytes.size()),
                            SYNC_FILE_RANGE_WRITE);
    written_ += static_cast<long long>(bytes.size());
  }
  return 0;
}

int ReplacingFile::Write(std::string_view bytes) {
  if (writeError_) return writeError_;
  if (bytes.size() >= kBufferSize / 2) {
    // A large piece (a block of records) goes to the file from where it
    // is, after what is buffered: copying it first would only cost time.
    if ((writeError_ = Flush()) || (writeError_ = WriteOut(bytes))) return writeError_;
    return 0;
  }
  while (!bytes.empty()) {
    if (used_ == kBufferSize && (writeError_ = Flush())) return writeError_;
    const std::size_t take = std::min(bytes.size(), kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), take);
    used_ += take;
    bytes.remove_prefix(take);
  }
  return 0;
}

int ReplacingFile::Overwrite(long long offset, std::string_view bytes) {
  if (writeError_ || (writeError_ = Flush())) return writeError_;
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return writeError_ = errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return 0;
}

int ReplacingFile::Finish() {
  if (writeError_) return writeError_;
  if (int err = Flush()) return err;
  if (!direct_) return ::fsync(fd_) != 0 ? errno : 0;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return errno;
  return 0;
}

int ReplacingFile::Replace() {
  if (direct_) return 0;
  const InterruptsHeld held;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return errno;
  UnregisterTemporaryFile(temp_.c_str());
  temp_.clear();
  // Forced to the disk by Finish: closing can lose nothing more.
  ::close(fd_);
  fd_ = -1;
  return 0;
}

}  // namespace orthavion
