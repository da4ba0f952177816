#pragma once
// The levels and factors of the adjustment's tests, shared by the unweighted
// and the weighted adjustment.

namespace orthavion {

/// The significance level of the tests of single coordinates.
inline constexpr double kTestAlpha = 0.001;
/// The level of the global test.
inline constexpr double kGlobalTestLevel = 0.05;
/// Baarda's factor for the minimal detectable bias (α = 0.001, power 80 %).
inline constexpr double kMdbFactor = 4.13;
/// A redundancy number below this: nothing checks the coordinate.
inline constexpr double kUnchecked = 1e-9;

}  // namespace orthavion
