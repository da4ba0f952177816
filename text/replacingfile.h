#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace orthavion {

/// Writes a file so that a failure part-way never leaves a truncated file
/// under the target's name and never destroys an earlier one: the bytes go
/// into a temporary file in the target's folder (".<name>.orthavion-XXXXXX",
/// locked while it is written), which replaces the target only when
/// everything is written and forced to the disk. A target that exists and is
/// not a regular file (a device, a pipe) is written directly; a pipe that
/// nobody reads gives ENXIO at once instead of waiting. A symbolic link is
/// followed, so the file it names is replaced. A write-protected target is
/// refused (EACCES) as a copy or the shell refuses it.
///
/// Temporary files of this program that a killed run left beside the
/// target (the name as above, a regular file of this user, no process
/// holding the lock, last written `kStaleSeconds` ago or earlier) are
/// removed when the target is written again.
///
/// Every operation returns 0 or the platform's error number. The destructor
/// removes the temporary file unless `Replace` succeeded.
class ReplacingFile {
public:
  /// How long ago a temporary file must have been last written before
  /// another run takes it for a killed run's (s): a file just made is not
  /// yet locked.
  static constexpr int kStaleSeconds = 10;

  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  /// Creates the temporary file for `target`. A missing folder of the path
  /// gives ENOTDIR.
  int Create(const std::string& target);
  /// Appends bytes (buffered).
  int Write(std::string_view bytes);
  /// Writes `bytes` over bytes already appended, from `offset` on (a header
  /// that counts what follows it); what is buffered is written first. A
  /// target that cannot seek (a pipe) gives ESPIPE.
  int Overwrite(long long offset, std::string_view bytes);
  /// Writes what is buffered and forces it to the disk (a target written
  /// directly is closed).
  int Finish();
  /// Renames the finished temporary file over the target and closes it.
  int Replace();
  /// True once a write failed.
  bool Failed() const { return writeError_ != 0; }

private:
  int Flush();
  /// Writes `bytes` after those handed to the file so far.
  int WriteOut(std::string_view bytes);

  int fd_ = -1;
  bool direct_ = false;  // writing the target itself (not a regular file)
  std::string target_;
  std::string temp_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  long long written_ = 0;  // bytes handed to the file so far
  int writeError_ = 0;  // the first write error, reported again by Finish
};

}  // namespace orthavion
