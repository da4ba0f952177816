#pragma once
#include <cmath>
#include <cstdint>

namespace orthavion {

/// A double rounded to the nearest integer, halves away from zero.
struct RoundedInt32 {
  bool fits;             ///< the integer lies in the range of a 32-bit integer
  std::int32_t value;    ///< the integer when it fits, else 0
  double rounded;        ///< exactly `std::round` of the double when it fits
};

/// `q` rounded as `std::round` rounds it, and whether that fits a 32-bit
/// integer (a NaN never does). Branch-free and without a library call: the
/// integer part is cut off toward zero and the fraction, which the
/// subtraction gives exactly, decides the step away from zero; the sign of
/// a zero result is that of `q`, as with `std::round`. Raises no
/// floating-point flag but "inexact", and "invalid" for a NaN compared.
inline RoundedInt32 RoundToInt32(double q) {
  // std::round(q) lies in [-2^31, 2^31 - 1] exactly when q lies strictly
  // between these two, both exact doubles.
  const bool fits = (q > -2147483648.5) & (q < 2147483647.5);
  const double within = fits ? q : 0.0;
  const auto whole = static_cast<std::int64_t>(within);
  const double fraction = within - static_cast<double>(whole);
  const std::int64_t value = whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
  return {fits, static_cast<std::int32_t>(value), std::copysign(static_cast<double>(value), within)};
}

}  // namespace orthavion
