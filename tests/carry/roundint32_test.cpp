// The LAS rule's rounding of a carried coordinate to its 32-bit integer
// against std::round and a range test on the rounded double: edge values in
// a table, then many random ones of every magnitude.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "carry/roundint32.h"
#include "support/random.h"

namespace {

using orthavion::RoundedInt32;
using orthavion::RoundToInt32;

/// The rounding as it reads: std::round, then the range of a 32-bit integer.
RoundedInt32 Reference(double q) {
  const double r = std::round(q);
  const bool fits = r >= -2147483648.0 && r <= 2147483647.0;
  return {fits, fits ? static_cast<std::int32_t>(r) : 0, r};
}

/// Fails unless `RoundToInt32(q)` is the reference: the same verdict and,
/// when it fits, the same integer and the same double bit for bit (the sign
/// of a zero included).
void ExpectRoundedAsReference(double q) {
  SCOPED_TRACE(testing::Message() << std::hexfloat << q);
  const RoundedInt32 got = RoundToInt32(q), want = Reference(q);
  ASSERT_EQ(got.fits, want.fits);
  if (!want.fits) return;
  EXPECT_EQ(got.value, want.value);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.rounded), std::bit_cast<std::uint64_t>(want.rounded));
}

constexpr double kInf = std::numeric_limits<double>::infinity();

/// A value and its neighbours one and two doubles away on both sides.
std::vector<double> Around(double v) {
  return {std::nextafter(std::nextafter(v, -kInf), -kInf), std::nextafter(v, -kInf), v,
          std::nextafter(v, kInf), std::nextafter(std::nextafter(v, kInf), kInf)};
}

class RoundToInt32Edges : public ::testing::TestWithParam<double> {};

TEST_P(RoundToInt32Edges, RoundsAsStdRoundNearby) {
  for (const double q : Around(GetParam())) {
    ExpectRoundedAsReference(q);
    ExpectRoundedAsReference(-q);
  }
}

// Halves, zeros, the ends of the 32-bit range and the halves beyond them,
// where a double no longer holds a fraction, and values far outside.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToInt32Edges,
    ::testing::Values(0.0, 0.5, 1.0, 1.5, 2.5, 0.49999999999999994, 1e-300, 4.9e-324, 12345.5, 1048575.5,
                      2147483646.5, 2147483647.0, 2147483647.5, 2147483648.0, 2147483648.5, 4294967295.5,
                      4503599627370495.5, 4503599627370496.0, 9007199254740993.0, 9.3e18, 1e300,
                      std::numeric_limits<double>::max(), kInf));

TEST(RoundToInt32Test, NaNNeverFits) {
  EXPECT_FALSE(RoundToInt32(std::numeric_limits<double>::quiet_NaN()).fits);
  EXPECT_FALSE(RoundToInt32(-std::numeric_limits<double>::quiet_NaN()).fits);
}

// Random magnitudes from 2^-10 to 2^40, each with random fractions, and
// values that are whole numbers and halves of random integers.
TEST(RoundToInt32Test, RandomValuesRoundAsStdRound) {
  std::mt19937_64 engine(20240531);
  for (int i = 0; i < 200000; ++i) {
    const double magnitude = std::ldexp(1.0, testsupport::Integer(engine, -10, 40));
    ExpectRoundedAsReference(testsupport::Uniform(engine, -magnitude, magnitude));
    const double whole = std::trunc(testsupport::Uniform(engine, -magnitude, magnitude));
    ExpectRoundedAsReference(whole + 0.5);
    ExpectRoundedAsReference(whole - 0.5);
    if (HasFailure()) return;
  }
}

}  // namespace
