/*
 * Carries a LAS file into the target system in three calls made by the record pipeline. Begin
 * reads the header and the VLRs, writes the header as read, then the kept VLRs, any replacing
 * coordinate system VLRs and the padding, builds the point rule and returns the layout of the
 * point records. The pipeline then rewrites the records through Rule(). End checks the point
 * count, copies the EVLRs and overwrites the header at byte 0 with its patched fields. written_,
 * vlrGrowth_, droppedBeforeWave_ and keptEvlrs_ carry what Begin and CopyEvlrs learn over to End,
 * so the calls must come in that order. CountLasPoints checks the same layout against a file's
 * size without reading any points.
 */
#include "carry/lasformat.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/fpcheck.h"
#include "carry/byteorder.h"
#include "carry/carrytexts.h"
#include "carry/lasrecords.h"
#include "carry/streamcopy.h"
#include "text/fileerror.h"

namespace orthavion {

namespace {

void Write(ReplacingFile& out, std::string_view bytes) {
  // A nonzero error code from the file's Write is raised as an I/O error, so callers never check a
  // result.
  if (const int err = out.Write(bytes)) RaiseIoError(err);
}

/// True when the header's bounds are a box: finite, the least not above the
/// greatest on every axis, and not all zero (as writers leave them that do
/// not fill them in).
bool IsBox(const LasHeader& h) {
  // zero stays true only while every axis has least and greatest both 0; for example least (5,5,5)
  // and greatest (5,5,5) is still a box.
  bool zero = true;
  for (int i = 0; i < 3; ++i) {
    if (!(std::isfinite(h.least[i]) && std::isfinite(h.greatest[i]) && h.least[i] <= h.greatest[i]))
      return false;
    zero = zero && h.least[i] == 0 && h.greatest[i] == 0;
  }
  return !zero;
}

/// The byte after the last point record, when it fits in 64 bits.
std::optional<std::uint64_t> PointsEnd(const LasHeader& h) {
  // 128-bit arithmetic keeps points · recordLength + pointOffset from wrapping, since each factor
  // fits 64 bits or fewer.
  const unsigned __int128 end =
      static_cast<unsigned __int128>(h.points) * h.recordLength + h.pointOffset;
  if (end > std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
  return static_cast<std::uint64_t>(end);
}

/// The bytes of `fd` from `offset` on, at most `bytes`.
std::string ReadAt(int fd, std::uint64_t offset, std::size_t bytes) {
  // Retries after EINTR; the string is cut to what the one pread returned, and callers treat a
  // shorter result as the end of the file.
  std::string read(bytes, '\0');
  ssize_t got;
  do {
    got = ::pread(fd, read.data(), read.size(), static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) RaiseIoError(errno);
  read.resize(static_cast<std::size_t>(got));
  return read;
}

}  // namespace

RecordLayout LasFormat::Begin(BlockReader& in, ReplacingFile& out) {
  in_ = &in;
  ByteBuffer bytes;
  // Only the bytes every version holds are read first to learn headerSize; ReadLasHeader throws
  // when headerSize is below the version's least, so the subtraction below cannot wrap.
  if (!ReadExactly(in, bytes, las::kLeastHeader)) throw Error(texts::kLasNotLas);
  written_.assign(bytes.view());
  const unsigned headerSize = ReadLasHeader(written_).headerSize;
  if (!ReadExactly(in, bytes, headerSize - las::kLeastHeader)) throw Error(texts::kLasHeaderCut);
  written_.append(bytes.view());
  header_ = ReadLasHeader(written_);
  const LasHeader& h = header_;
  // Written as read so the VLRs follow at the right place; End overwrites it at byte 0 once the
  // fields patched below are final.
  Write(out, written_);

  // The VLRs, those of the start system's coordinate system left out.
  std::uint64_t at = h.headerSize, to = h.headerSize;
  // at counts bytes of the input and to counts bytes of the output; each check below measures the
  // room left before pointOffset before reading, so at never passes it.
  if (h.pointOffset < at) throw Error(texts::LasPointsBeforeVlrsText(h.pointOffset, at));
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < h.vlrCount; ++i) {
    // Example: pointOffset 400, at 227, length 100: 400 − 227 − 54 = 119 ≥ 100, and at becomes
    // 381.
    if (h.pointOffset - at < las::kVlrHeader || !ReadExactly(in, bytes, las::kVlrHeader))
      throw Error(texts::LasVlrPastPointsText(i + 1));
    const std::string vlrHeader(bytes.view());
    const std::uint16_t length = Load<std::uint16_t>(vlrHeader.data() + 20);
    if (h.pointOffset - at - las::kVlrHeader < length || !ReadExactly(in, bytes, length))
      throw Error(texts::LasVlrPastPointsText(i + 1));
    const LasRecordId id = ReadLasRecordId(vlrHeader);
    if (IsLazRecord(id)) throw Error(texts::kLasCompressed);
    at += las::kVlrHeader + length;
    // A coordinate system record is still read, so the input stays in step, but it is neither
    // written nor counted.
    if (IsLasCrsRecord(id)) continue;
    Write(out, vlrHeader);
    Write(out, bytes.view());
    to += las::kVlrHeader + length;
    ++kept;
  }
  // The replacing records follow the kept ones, before the padding.
  if (crs_ != nullptr) {
    const std::string vlrs = LasCrsVlrs(*crs_, h.versionMinor);
    Write(out, vlrs);
    to += vlrs.size();
    ++kept;
  }
  // The bytes between the VLRs and the points.
  const std::uint64_t padding = h.pointOffset - at;
  if (CopyBytes(in, &out, padding) != padding) throw Error(texts::LasPointsPastEndText(h.pointOffset, at));
  to += padding;
  // Signed, because leaving records out can shrink the VLRs. Example: a left-out 254-byte VLR and
  // a new 554-byte one make +300.
  vlrGrowth_ = static_cast<std::int64_t>(to) - static_cast<std::int64_t>(h.pointOffset);

  // Each record's coordinates fit the new offset when the header's bounds
  // hold the points; a file without bounds is carried about its offset.
  LasCoordinates c;
  c.scale = h.scale;
  c.offset = h.offset;
  // Without bounds the old offset serves as a one-point box, so the new offset is the carried old
  // offset, rounded to the scale.
  c.newOffset = IsBox(h) ? LasCarriedOffset(t_, h.least, h.greatest, h.scale)
                         : LasCarriedOffset(t_, h.offset, h.offset, h.scale);
  // LasCarriedOffset leaves checking its floating-point flags to the caller.
  CheckFp();
  c.waveDirection = LasWaveDirectionOffset(h.pointFormat);
  // Rule() dereferences rule_, so it is only usable after Begin.
  rule_.emplace(t_, c);

  // These stores change only written_; they reach the file when End overwrites the header.
  Store(written_.data() + las::kPointOffset, static_cast<std::uint32_t>(to));
  Store(written_.data() + las::kVlrCount, kept);
  for (int i = 0; i < 3; ++i) Store(written_.data() + las::kOffset + 8 * i, c.newOffset[i]);
  // Only a 1.4 header has the WKT bit, and only a 1.4 file receives the WKT record.
  if (crs_ != nullptr && h.versionMinor == 4)
    Store(written_.data() + las::kGlobalEncoding,
          static_cast<std::uint16_t>(Load<std::uint16_t>(written_.data() + las::kGlobalEncoding) | las::kWktBit));

  RecordLayout layout;
  layout.recordBytes = h.recordLength;
  layout.records = static_cast<std::int64_t>(std::min<std::uint64_t>(h.points, std::numeric_limits<std::int64_t>::max()));
  if (h.evlrCount > 0) {
    // The pipeline copies what lies between the points and the EVLRs;
    // `End` goes through the EVLRs.
    const std::optional<std::uint64_t> end = PointsEnd(h);
    if (!end || h.evlrStart < *end) throw Error(texts::LasEvlrsBeforeEndText(h.evlrStart, end.value_or(0)));
    // Without EVLRs following keeps its default; with them it covers the bytes between the last
    // point and the first EVLR, and End reads the EVLRs themselves.
    layout.following = static_cast<std::int64_t>(std::min<std::uint64_t>(h.evlrStart - *end, std::numeric_limits<std::int64_t>::max()));
  }
  return layout;
}

// in_ is read on in sequence; at counts positions from evlrStart only to tell which left-out EVLRs
// lie before the waveform data.
void LasFormat::CopyEvlrs(ReplacingFile& out) {
  const LasHeader& h = header_;
  ByteBuffer bytes;
  std::uint64_t at = h.evlrStart;
  for (std::uint32_t i = 0; i < h.evlrCount; ++i) {
    if (!ReadExactly(*in_, bytes, las::kEvlrHeader)) throw Error(texts::LasEvlrPastEndText(i + 1));
    const std::string evlrHeader(bytes.view());
    const std::uint64_t length = Load<std::uint64_t>(evlrHeader.data() + 20);
    const bool dropped = IsLasCrsRecord(ReadLasRecordId(evlrHeader));
    if (!dropped) Write(out, evlrHeader);
    // A null target reads a left-out EVLR's payload without writing it, so the next header is
    // found.
    if (CopyBytes(*in_, dropped ? nullptr : &out, length) != length)
      throw Error(texts::LasEvlrPastEndText(i + 1));
    // Example: a left-out 660-byte WKT EVLR before the waveform data moves waveformStart back by
    // 660.
    if (dropped && at < h.waveformStart) droppedBeforeWave_ += las::kEvlrHeader + length;
    if (!dropped) ++keptEvlrs_;
    at += las::kEvlrHeader + length;
  }
  CopyBytes(*in_, &out);
}

void LasFormat::End(const RecordTally& total, ReplacingFile& out) {
  const LasHeader& h = header_;
  // Fewer or more records than the header's count are refused before any EVLR is copied.
  if (static_cast<std::uint64_t>(total.records) != h.points)
    throw Error(texts::LasPointsMissingText(static_cast<std::uint64_t>(total.records), h.points));
  if (h.evlrCount > 0) CopyEvlrs(out);

  char* w = written_.data();
  for (int i = 0; i < 3; ++i) {
    // Stored greatest first, then least, per axis, as ReadLasHeader reads them; without points all
    // six become 0.
    Store(w + las::kBounds + 16 * i, total.bounds.Empty() ? 0.0 : total.bounds.greatest[i]);
    Store(w + las::kBounds + 16 * i + 8, total.bounds.Empty() ? 0.0 : total.bounds.least[i]);
  }
  // Positions behind the VLRs move with them, and behind a left-out EVLR.
  const auto moved = [this](std::uint64_t position) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(position) + vlrGrowth_);
  };
  // Example: vlrGrowth_ +300, waveformStart 10000, 660 bytes dropped before it: 9640. A start
  // inside the header (such as 0) is left as it is.
  if (h.versionMinor >= 3 && h.waveformStart >= h.pointOffset)
    Store(w + las::kWaveformStart, moved(h.waveformStart) - droppedBeforeWave_);
  if (h.versionMinor == 4 && h.evlrCount > 0) {
    // Left-out EVLRs lie at or after evlrStart, so only the VLRs' growth moves it.
    Store(w + las::kEvlrStart, moved(h.evlrStart));
    Store(w + las::kEvlrCount, keptEvlrs_);
  }
  if (const int err = out.Overwrite(0, written_)) RaiseIoError(err);
}

// The header is read twice: first to learn headerSize, then within it.
std::int64_t CountLasPoints(int fd) {
  const std::string bytes = ReadAt(fd, 0, las::kHeader14);
  const LasHeader first = ReadLasHeader(bytes);
  if (bytes.size() < first.headerSize && bytes.size() < las::kHeader14) throw Error(texts::kLasHeaderCut);
  // Cutting to headerSize keeps ReadLasHeader's size checks from reading version fields past the
  // header.
  const LasHeader h = ReadLasHeader(std::string_view(bytes).substr(0, first.headerSize));
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseIoError(errno);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (h.pointOffset > size) throw Error(texts::LasPointsPastEndText(h.pointOffset, size));
  const std::optional<std::uint64_t> end = PointsEnd(h);
  if (!end || *end > size) throw Error(texts::LasPointsMissingText((size - h.pointOffset) / h.recordLength, h.points));
  if (h.evlrCount > 0 && h.evlrStart < *end) throw Error(texts::LasEvlrsBeforeEndText(h.evlrStart, *end));
  std::uint64_t at = h.evlrStart;
  for (std::uint32_t i = 0; i < h.evlrCount; ++i) {
    const std::string evlrHeader = ReadAt(fd, at, las::kEvlrHeader);
    if (evlrHeader.size() < las::kEvlrHeader) throw Error(texts::LasEvlrPastEndText(i + 1));
    const std::uint64_t length = Load<std::uint64_t>(evlrHeader.data() + 20);
    // The header read above succeeded, so at + 60 ≤ size and the subtraction cannot wrap.
    if (length > size - at - las::kEvlrHeader) throw Error(texts::LasEvlrPastEndText(i + 1));
    at += las::kEvlrHeader + length;
  }
  return static_cast<std::int64_t>(std::min<std::uint64_t>(h.points, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace orthavion
