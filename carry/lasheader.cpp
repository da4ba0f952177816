/*
 * Parses the public header block from raw bytes into a LasHeader, refusing what carrying cannot
 * handle, and gives the record facts of each point format that the reader and the point rule need.
 */
#include "carry/lasheader.h"

#include <cmath>

#include "base/error.h"
#include "carry/byteorder.h"
#include "carry/carrytexts.h"

namespace orthavion {

namespace {

// Bits 7 and 6 of the point format byte mark a compressed file (LAZ).
constexpr unsigned kCompressedBits = 0xC0;

// Indexed by point format; ReadLasHeader rejects formats above 10 before it calls
// LasLeastRecordLength.
constexpr unsigned kLeastRecordLength[] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};

}  // namespace

unsigned LasLeastRecordLength(unsigned pointFormat) { return kLeastRecordLength[pointFormat]; }

std::size_t LasWaveDirectionOffset(unsigned pointFormat) {
  // The wave packet (29 bytes) follows the record of format 1, 3, 6 and 8;
  // X(t) is its 18th byte.
  switch (pointFormat) {
    // The base lengths 28, 34, 30 and 38 are this table's entries for formats 1, 3, 6 and 8; for
    // example format 4 puts X(t) at 28 + 17 = 45.
    case 4: return 28 + 17;
    case 5: return 34 + 17;
    case 9: return 30 + 17;
    case 10: return 38 + 17;
    default: return 0;
  }
}

LasHeader ReadLasHeader(std::string_view bytes) {
  if (bytes.size() < las::kLeastHeader || bytes.substr(0, 4) != "LASF") throw Error(texts::kLasNotLas);
  const char* p = bytes.data();
  const unsigned format = static_cast<unsigned char>(p[las::kPointFormat]);
  // The compressed bits are tested before the format range, so a LAZ file gets its own message
  // rather than that of an unknown format.
  if ((format & kCompressedBits) != 0) throw Error(texts::kLasCompressed);
  const unsigned major = static_cast<unsigned char>(p[las::kVersionMajor]);
  const unsigned minor = static_cast<unsigned char>(p[las::kVersionMinor]);
  if (major != 1 || minor > 4) throw Error(texts::LasVersionText(major, minor));

  LasHeader h;
  h.versionMinor = minor;
  h.headerSize = Load<std::uint16_t>(p + las::kHeaderSize);
  // Example: a 1.3 file needs at least 235 bytes of header, a 1.2 file 227.
  const std::size_t least = minor == 4 ? las::kHeader14 : minor == 3 ? las::kHeader13 : las::kLeastHeader;
  if (h.headerSize < least) throw Error(texts::LasHeaderSizeText(h.headerSize, minor, static_cast<unsigned>(least)));
  h.pointOffset = Load<std::uint32_t>(p + las::kPointOffset);
  h.vlrCount = Load<std::uint32_t>(p + las::kVlrCount);
  h.pointFormat = format;
  if (format > 10) throw Error(texts::LasPointFormatText(format));
  h.recordLength = Load<std::uint16_t>(p + las::kRecordLength);
  if (h.recordLength < LasLeastRecordLength(format))
    throw Error(texts::LasRecordLengthText(h.recordLength, format, LasLeastRecordLength(format)));
  h.points = Load<std::uint32_t>(p + las::kLegacyPoints);
  for (int i = 0; i < 3; ++i) {
    h.scale[i] = Load<double>(p + las::kScale + 8 * i);
    h.offset[i] = Load<double>(p + las::kOffset + 8 * i);
    h.greatest[i] = Load<double>(p + las::kBounds + 16 * i);
    h.least[i] = Load<double>(p + las::kBounds + 16 * i + 8);
    if (!(std::isfinite(h.scale[i]) && h.scale[i] > 0)) throw Error(texts::kLasBadScale);
    if (!std::isfinite(h.offset[i])) throw Error(texts::kLasBadOffset);
  }
  // The size guards let Begin's first call, with 227 bytes only, pass; the 1.3 and 1.4 fields then
  // stay 0.
  if (bytes.size() >= las::kHeader13 && minor >= 3) h.waveformStart = Load<std::uint64_t>(p + las::kWaveformStart);
  if (bytes.size() >= las::kHeader14 && minor == 4) {
    h.evlrStart = Load<std::uint64_t>(p + las::kEvlrStart);
    h.evlrCount = Load<std::uint32_t>(p + las::kEvlrCount);
    // Writers of 1.4 files with formats 0 to 5 may leave the 64-bit count
    // at zero beside the legacy one.
    if (const auto points = Load<std::uint64_t>(p + las::kPoints); points != 0) h.points = points;
  }
  return h;
}

}  // namespace orthavion
