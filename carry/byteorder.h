#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace orthavion {

/// The order of the bytes of a binary number in a file.
enum class ByteOrder { Little, Big };

/// True when `order` is this machine's own, in which a number is loaded and
/// stored whole.
constexpr bool IsNativeOrder(ByteOrder order) {
  return order == ByteOrder::Little ? std::endian::native == std::endian::little
                                    : std::endian::native == std::endian::big;
}

namespace detail {
template <std::size_t N> struct UnsignedOf;
template <> struct UnsignedOf<1> { using type = std::uint8_t; };
template <> struct UnsignedOf<2> { using type = std::uint16_t; };
template <> struct UnsignedOf<4> { using type = std::uint32_t; };
template <> struct UnsignedOf<8> { using type = std::uint64_t; };
}  // namespace detail

/// The number of type `T` (an integer or an IEEE float of 1 to 8 bytes)
/// stored at `p` in `order`: one unaligned load in the machine's own order,
/// byte by byte in the other.
template <typename T>
T Load(const char* p, ByteOrder order = ByteOrder::Little) {
  using U = typename detail::UnsignedOf<sizeof(T)>::type;
  U u = 0;
  if (IsNativeOrder(order)) {  // one unaligned load
    std::memcpy(&u, p, sizeof(T));
    return std::bit_cast<T>(u);
  }
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t at = order == ByteOrder::Little ? i : sizeof(T) - 1 - i;
    u = static_cast<U>(u | static_cast<U>(static_cast<U>(static_cast<unsigned char>(p[at])) << (8 * i)));
  }
  return std::bit_cast<T>(u);
}

/// Stores `value` at `p` in `order`.
template <typename T>
void Store(char* p, T value, ByteOrder order = ByteOrder::Little) {
  using U = typename detail::UnsignedOf<sizeof(T)>::type;
  const U u = std::bit_cast<U>(value);
  if (IsNativeOrder(order)) {  // one unaligned store
    std::memcpy(p, &u, sizeof(T));
    return;
  }
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t at = order == ByteOrder::Little ? i : sizeof(T) - 1 - i;
    p[at] = static_cast<char>(static_cast<unsigned char>(u >> (8 * i)));
  }
}

}  // namespace orthavion
