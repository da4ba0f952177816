/*
 * Reads the ids of a VLR or EVLR header, sorts out the coordinate system and LAZ records by them,
 * and builds new VLRs for the carried file.
 */
#include "carry/lasrecords.h"

#include <algorithm>

#include "carry/byteorder.h"
#include "carry/lasheader.h"

namespace orthavion {

namespace {
// Offsets within a VLR's header; an EVLR's header uses the same ones up to the record id.
constexpr std::size_t kUserId = 2, kUserIdBytes = 16, kRecordId = 18, kLength = 20,
                      kDescription = 22, kDescriptionBytes = 32;
}  // namespace

LasRecordId ReadLasRecordId(std::string_view header) {
  std::string_view user = header.substr(kUserId, kUserIdBytes);
  // find gives npos when all 16 bytes are used, and min then keeps the whole field.
  user = user.substr(0, std::min(user.find('\0'), user.size()));
  return {user, Load<std::uint16_t>(header.data() + kRecordId)};
}

bool IsLasCrsRecord(const LasRecordId& id) {
  return id.user == kLasProjection &&
         ((id.record >= 34735 && id.record <= 34737) || id.record == 2111 || id.record == 2112);
}

bool IsLazRecord(const LasRecordId& id) { return id.user == "laszip encoded"; }

std::string LasVlr(std::string_view user, std::uint16_t record, std::string_view description,
                   std::string_view payload) {
  std::string vlr(las::kVlrHeader, '\0');
  // A longer user id is cut to 16 bytes; a shorter one keeps the NULs the string began with, as
  // does the description.
  vlr.replace(kUserId, std::min(user.size(), kUserIdBytes), user.substr(0, kUserIdBytes));
  Store<std::uint16_t>(vlr.data() + kRecordId, record);
  Store<std::uint16_t>(vlr.data() + kLength, static_cast<std::uint16_t>(payload.size()));
  vlr.replace(kDescription, std::min(description.size(), kDescriptionBytes),
              description.substr(0, kDescriptionBytes));
  vlr.append(payload);
  return vlr;
}

}  // namespace orthavion
