#pragma once
// The header of a PLY file (ascii, binary_little_endian,
// binary_big_endian 1.0): its elements with their properties, and its
// lines as they stand, so that a carried file repeats them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "carry/byteorder.h"

namespace orthavion {

/// The scalar types of PLY (char/int8 ... double/float64).
enum class PlyType { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

/// The bytes of a value of `type` in a binary file.
std::size_t PlySize(PlyType type);

/// True for float and double.
bool IsPlyFloat(PlyType type);

struct PlyProperty {
  std::string name;
  PlyType type = PlyType::Float32;  ///< of the value, or of a list's items
  bool list = false;
  PlyType countType = PlyType::UInt8;  ///< of a list's length
  std::size_t line = 0;  ///< its line in `PlyHeader::lines`
};

struct PlyElement {
  std::string name;
  std::uint64_t count = 0;
  std::vector<PlyProperty> properties;
};

struct PlyHeader {
  bool ascii = false;
  ByteOrder order = ByteOrder::Little;  ///< of a binary file
  /// Every line up to "end_header", each with its line end as it was.
  std::vector<std::string> lines;
  std::vector<PlyElement> elements;
  std::size_t bytes = 0;  ///< the header's length in the file
};

/// The most bytes a header may hold.
inline constexpr std::size_t kPlyHeaderLimit = std::size_t{1} << 20;

/// Reads the header at the start of `bytes` (the file's first bytes, at
/// most `kPlyHeaderLimit`). Throws `Error` for a file that is not PLY, an
/// unknown format or type, a line of the header that is none of PLY's, and
/// a header without "end_header" in `bytes`.
PlyHeader ReadPlyHeader(std::string_view bytes);

/// The index of the property `name` of `element`, if it has one.
std::optional<std::size_t> FindPlyProperty(const PlyElement& element, std::string_view name);

}  // namespace orthavion
