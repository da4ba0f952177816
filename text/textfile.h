#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orthavion {

/// Opens `fileName` for reading and returns its descriptor; throws `Error`
/// with the I/O error text ("Datei nicht gefunden", ...) when it cannot be
/// opened, "Dateizugriff verweigert" for a folder. A device or a socket
/// (/dev/zero, a terminal) is refused before it is opened: "Datei <full
/// name> kann nicht geöffnet werden. Das ist keine Datei, ...". A pipe is
/// opened as any reader opens it (a named one waits for its writer) and is
/// read once, as it comes.
int OpenTextFile(const std::string& fileName);

/// Opens `fileName` for reading as `OpenTextFile` does, but returns a failure
/// instead of throwing: the descriptor, or minus the error number (ENOENT,
/// ENOTDIR for a missing folder, EINVAL for an empty name, EISDIR for a
/// folder, ENODEV for a device or a socket, ...).
int TryOpenForReading(const std::string& fileName);

/// True when the open file `fd` is a regular file, which can be read twice
/// (counted first, then carried); false for a pipe.
bool IsRegularFile(int fd);

/// Opens `fileName` for reading as `OpenTextFile` does, but only when it is
/// a regular file: a device, a FIFO or a socket is refused with "Keine
/// reguläre Datei: <name>" without being opened, so that the read can
/// neither wait for a writer nor go on without end. For a file in a format
/// of its own that is read to its end, such as a saved result.
int OpenRegularFile(const std::string& fileName);

/// Makes reads and writes of the open file `fd` wait again after it was
/// opened without waiting (O_NONBLOCK); returns 0 or the error number.
int WaitingAgain(int fd);

/// Reads an 8-bit text file line by line, under the reading rules of the
/// system's text files: a line ends at LF, every CR is dropped (so CR LF and
/// LF end a line alike and a lone CR vanishes), and a byte 0x1A ends the
/// file. Lines may be of any length. Bytes are returned as read (Windows-1252).
///
/// The end test follows each record: `AtEnd` is true once nothing is left to
/// read, so an empty file yields one empty line and a final line break adds
/// no line.
class TextFileReader {
public:
  /// Opens `fileName` for reading; throws `Error` with the I/O error text
  /// ("Datei nicht gefunden", ...) when it cannot be opened. A folder is
  /// refused with "Dateizugriff verweigert".
  explicit TextFileReader(const std::string& fileName);
  /// Reads the open file `fd` from where it stands, and closes it at the end.
  explicit TextFileReader(int fd);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  /// Before the first line is read: when the file begins with `prefix` (a
  /// byte-order mark), takes it off and returns true; otherwise leaves the
  /// file as it is.
  bool SkipPrefix(std::string_view prefix);

  /// Reads the next line into `line` (without its line end). Throws `Error`
  /// with the I/O error text when reading fails.
  void ReadLine(std::string& line);

  /// True when no further line can be read.
  bool AtEnd();

  /// True once a read of the file failed.
  bool Failed() const { return failed_; }

private:
  bool Fill();

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;  // the file is read to its end (or to a 0x1A byte)
  bool failed_ = false;  // a read failed
};

}  // namespace orthavion
