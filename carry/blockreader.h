#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "carry/bytebuffer.h"

namespace orthavion {

/// Reads a file for the pipeline in large blocks: a header as its bytes,
/// then records, either text lines (blocks cut at line ends) or fixed-size
/// records (blocks of whole records), then what follows the records.
///
/// Text lines are read under the reading rules of the system's text files:
/// a line ends at LF, a byte 0x1A ends the file, and a final line break adds
/// no line (CRs are left in the bytes; dropping them is the reader of the
/// lines'). A line longer than a block is handed out in pieces. Everything
/// else is read as it is.
class BlockReader {
public:
  /// What `NextLines` or `NextRecords` delivered.
  enum class Piece {
    Records,   ///< whole records; text lines each with its LF, but the
               ///< file's last line may lack it
    LineStart, ///< the first `bytes` bytes of a longer line; the rest
               ///< comes from `ContinueLine`
    End,       ///< nothing is left
  };

  /// Opens `fileName` for reading; throws `Error` with the I/O error text
  /// ("Datei nicht gefunden", ...) when it cannot be opened, "Dateizugriff
  /// verweigert" for a folder.
  explicit BlockReader(const std::string& fileName);
  /// Reads the open file `fd` from where it stands, and closes it at the end.
  explicit BlockReader(int fd);
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  /// Replaces the bytes of `to` by the next bytes of the file as they are,
  /// at most `bytes` (fewer only at the end of the file); false when none is
  /// left. For a header and for what follows the records. Throws `Error`
  /// with the I/O error text when reading fails, as every read here does.
  bool Read(ByteBuffer& to, std::size_t bytes);

  /// Before anything else is read: when the file begins with `prefix` (a
  /// byte-order mark), takes it off and returns true; otherwise leaves the
  /// file as it is.
  bool SkipPrefix(std::string_view prefix);

  /// Replaces the bytes of `block` by the next piece of text lines, at most
  /// `bytes` (at least 1). An empty file holds no line.
  Piece NextLines(ByteBuffer& block, std::size_t bytes);

  /// Replaces the bytes of `block` by the next lines as they are (each to
  /// and with its LF, no byte dropped or taken for the end of the file), at
  /// most `most` lines (at least 1) in at most `bytes` bytes, but at least
  /// one whole line when it is no longer than `longest`; a longer line gives
  /// `LineStart` with its first bytes. The file's last line without LF comes
  /// alone; an empty rest holds no line.
  Piece NextLinesAsTheyAre(ByteBuffer& block, std::size_t bytes, std::int64_t most, std::size_t longest);

  /// After `Piece::LineStart`: replaces `piece` by the next bytes of that
  /// line (at most `bytes`, without its LF) and returns true when they end
  /// it.
  bool ContinueLine(ByteBuffer& piece, std::size_t bytes);

  /// Replaces the bytes of `block` by the next whole records of
  /// `recordBytes` bytes each, at most `records` (at least 1); `End` when
  /// not one whole record is left, whose bytes `Read` then delivers.
  Piece NextRecords(ByteBuffer& block, std::size_t records, std::size_t recordBytes);

  /// Puts `bytes`, read with `Read` and not used, back before the bytes
  /// still to be read: the next read delivers them first.
  void PutBack(std::string_view bytes);

  /// True once a read of the file failed.
  bool Failed() const { return failed_; }

private:
  /// Reads into `to` until it holds `bytes` bytes or the file ends (under
  /// the text rules: or a byte 0x1A is reached).
  void Fill(ByteBuffer& to, std::size_t bytes, bool text);
  /// Replaces the bytes of `to` by those read ahead and fills it to `bytes`.
  void Take(ByteBuffer& to, std::size_t bytes, bool text);

  int fd_ = -1;
  ByteBuffer carry_;        // bytes read ahead of what was handed out
  bool eof_ = false;        // the file is read to its end (or to a 0x1A byte)
  bool failed_ = false;     // a read failed
};

}  // namespace orthavion
