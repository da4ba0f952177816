#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace orthavion {

/// The order of the bytes of a binary number in a file.
enum class ByteOrder { Little, Big };

namespace detail {
template <std::size_t N> struct UnsignedOf;
template <> struct UnsignedOf<1> { using type = std::uint8_t; };
template <> struct UnsignedOf<2> { using type = std::uint16_t; };
template <> struct UnsignedOf<4> { using type = std::uint32_t; };
template <> struct UnsignedOf<8> { using type = std::uint64_t; };
}  // namespace detail

/// The number of type `T` (an integer or an IEEE float of 1 to 8 bytes)
/// stored at `p` in `order`, read byte by byte whatever the machine's order.
template <typename T>
T Load(const char* p, ByteOrder order = ByteOrder::Little) {
  using U = typename detail::UnsignedOf<sizeof(T)>::type;
  U u = 0;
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
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    const std::size_t at = order == ByteOrder::Little ? i : sizeof(T) - 1 - i;
    p[at] = static_cast<char>(static_cast<unsigned char>(u >> (8 * i)));
  }
}

}  // namespace orthavion
