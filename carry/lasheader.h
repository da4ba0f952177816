#pragma once
// The public header block of a LAS file (ASPRS LAS 1.0 to 1.4): the fields
// that carrying its points reads or rewrites, at their byte offsets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "carry/bounds.h"

namespace orthavion {

namespace las {
// Byte offsets of the header's fields (little-endian).
constexpr std::size_t kGlobalEncoding = 6, kVersionMajor = 24, kVersionMinor = 25,
                      kHeaderSize = 94, kPointOffset = 96, kVlrCount = 100, kPointFormat = 104,
                      kRecordLength = 105, kLegacyPoints = 107, kScale = 131, kOffset = 155,
                      kBounds = 179, kWaveformStart = 227, kEvlrStart = 235, kEvlrCount = 243,
                      kPoints = 247;
/// The bytes every version's header holds (1.0 to 1.2); 1.3 adds the start
/// of the waveform data, 1.4 the EVLRs and 64-bit counts.
constexpr std::size_t kLeastHeader = 227, kHeader13 = 235, kHeader14 = 375;
/// The global encoding bit that says the coordinate system is WKT (1.4).
constexpr std::uint16_t kWktBit = 1u << 4;
/// A VLR's header and an EVLR's header [bytes].
constexpr std::size_t kVlrHeader = 54, kEvlrHeader = 60;
}  // namespace las

/// What the header says, in the file's units.
struct LasHeader {
  unsigned versionMinor = 0;    ///< 0 to 4 (the major version is 1)
  unsigned headerSize = 0;      ///< [bytes]
  std::uint32_t pointOffset = 0;  ///< where the first point record begins [byte]
  std::uint32_t vlrCount = 0;
  unsigned pointFormat = 0;     ///< 0 to 10
  unsigned recordLength = 0;    ///< [bytes]
  std::uint64_t points = 0;     ///< the 64-bit count of 1.4 (when set), else the legacy one
  Vec3 scale{}, offset{};       ///< coordinate = record · scale + offset [m]
  Vec3 least{}, greatest{};     ///< the bounds as stored [m]
  std::uint64_t waveformStart = 0;  ///< 1.3 and 1.4 [byte], 0 otherwise
  std::uint64_t evlrStart = 0;      ///< 1.4 [byte]
  std::uint32_t evlrCount = 0;      ///< 1.4
};

/// The least record length of `pointFormat` (0 to 10) [bytes].
unsigned LasLeastRecordLength(unsigned pointFormat);

/// Where X(t), Y(t), Z(t) of the wave packet lie in a record of
/// `pointFormat` (4, 5, 9 and 10) [byte], 0 for the formats without one.
std::size_t LasWaveDirectionOffset(unsigned pointFormat);

/// Reads the header from `bytes`, its first `las::kLeastHeader` bytes or
/// more: with `las::kLeastHeader` bytes only the fields of every version are
/// read, so that the caller learns the header's size. Throws `Error` for a
/// file that is no LAS file, a compressed one (LAZ), a version other than
/// 1.0 to 1.4, a header shorter than its version's, an unknown point format,
/// a record length below its format's, a scale that is not positive and
/// finite or an offset that is not finite.
LasHeader ReadLasHeader(std::string_view bytes);

}  // namespace orthavion
