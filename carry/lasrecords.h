#pragma once
// The variable-length records of a LAS file (VLRs before the points, EVLRs
// after them in 1.4): which of them the carrying keeps, and new ones.

#include <cstdint>
#include <string>
#include <string_view>

namespace orthavion {

/// The user id of the coordinate system records.
inline constexpr std::string_view kLasProjection = "LASF_Projection";

/// The user id (16 bytes, NUL-padded) and record id of a VLR's or EVLR's
/// header, which begins with them after 2 reserved bytes.
struct LasRecordId {
  std::string_view user;  ///< without the NUL padding
  std::uint16_t record = 0;
};

/// Reads the ids from the first 20 bytes of a VLR's or EVLR's header.
LasRecordId ReadLasRecordId(std::string_view header);

/// True for a record that describes the coordinate system: the GeoTIFF keys
/// (34735 to 34737) and the OGC WKT (2111, 2112) of "LASF_Projection".
bool IsLasCrsRecord(const LasRecordId& id);

/// True for the record that marks a compressed file (LAZ): "laszip encoded".
bool IsLazRecord(const LasRecordId& id);

/// A VLR with `payload` (at most 65535 bytes): its 54-byte header (user id,
/// record id, length, description) and the payload.
std::string LasVlr(std::string_view user, std::uint16_t record, std::string_view description,
                   std::string_view payload);

}  // namespace orthavion
