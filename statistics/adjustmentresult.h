#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "transformation/transformation.h"

namespace orthavion {

/// How the residuals are tested: Baarda's w-test with an a-priori σ0, Pope's
/// τ-test with m0 otherwise.
enum class TestKind { W, Tau };

/// One control point of the run: used in the estimation, or excluded (a
/// check point, compared only). Coordinates in metres, as read (start,
/// target) and carried into the target system (transformed); the residual
/// is transformed − target.
struct ControlPointResult {
  std::string id;  ///< point number (UTF-8)
  bool used = true;
  Vec3 start{}, target{}, transformed{}, residual{};
  // For used points only (check points leave them empty / zero):
  Vec3 redundancy{};                          ///< rⱼ per coordinate [1]
  std::array<std::optional<double>, 3> testValue;  ///< w or τ; none where r ≈ 0
  std::array<std::optional<double>, 3> mdb;        ///< minimal detectable bias [m]
  bool flagged = false;  ///< some |test value| exceeds the critical value

  // A weighted adjustment (a-priori deviations given) adds, for used points:
  Vec3 sigmaStart{}, sigmaTarget{};  ///< the a-priori σ in force [m] (start 0: error-free)
  /// The start coordinates' residual x̂ − x [m]. In a weighted adjustment
  /// `residual` is the target's ŷ − y, and `transformed` the start
  /// coordinates as read carried by the estimate.
  Vec3 startResidual{};
  Vec3 startRedundancy{};                              ///< [1]; 0 where error-free
  std::array<std::optional<double>, 3> startTestValue;  ///< w; none where r ≈ 0
  std::array<std::optional<double>, 3> startMdb;        ///< [m]
  std::optional<double> robustWeight;  ///< the final weight factor of a robust estimate [1]
};

/// A transformed new point with the σ of its transformed coordinates [m].
struct NewPointResult {
  std::string id;
  Vec3 start{}, transformed{}, sigma{};
};

/// One step of data snooping: the point excluded and its test value (the
/// largest in magnitude of its coordinates, with its sign).
struct SnoopingStep {
  std::string id;
  double testValue = 0.0;
};

/// The global test of an a-priori σ0: vᵀv/σ0² against χ²(f) at 5 %.
struct GlobalTest {
  double statistic = 0.0;  ///< vᵀv / σ0²
  double quantile = 0.0;   ///< χ²(f) quantile 0.95
  bool accepted = false;   ///< statistic ≤ quantile
};

/// How a robust estimate weights a point by its largest normalised residual
/// |w|: Huber min(1, k/|w|), k = 1.5; Danish 1 up to c = 2, then
/// exp(1 − (|w|/c)²).
enum class RobustKind { Huber, Danish };

/// The variance component of one group of observations (the coordinates of
/// one system).
struct VarianceComponent {
  double factor = 1.0;      ///< σ̂² by which the group's a-priori variances were scaled [1]
  double redundancy = 0.0;  ///< the group's share of f, Σr [1]
};

/// What a weighted adjustment adds to the result: the a-priori standard
/// deviations of the observations are given, the a-priori variance factor
/// is 1.
struct WeightedSummary {
  bool startObserved = false;  ///< errors in both systems (Gauss-Helmert), else Gauss-Markov
  std::int32_t iterations = 0;  ///< of the last estimate
  double tolerance = 0.0;  ///< the largest parameter change still iterated on, as a shift [m]
  double vtpv = 0.0;       ///< vᵀPv [1]
  double s0 = 0.0;         ///< √(vᵀPv / f), the a-posteriori σ of unit weight [1]
  /// The parameters' σ a priori (variance factor 1); `AdjustmentResult`'s
  /// own σ are a posteriori (times s0).
  Vec3 sigmaAprioriTranslation{};  ///< [m]
  Vec3 sigmaAprioriRotationGon{};  ///< [gon]
  double sigmaAprioriScalePpm = 0.0;  ///< [ppm]
  /// With variance components: start, then target (start factor 1 and
  /// redundancy 0 when the start system is error-free).
  std::optional<std::array<VarianceComponent, 2>> varianceComponents;
  std::optional<RobustKind> robust;
  std::int32_t robustIterations = 0;
  std::vector<std::string> suspected;  ///< points the robust estimate set aside, in table order
};

/// Everything one adjustment run gives: the estimated transformation, its
/// statistics, per control point and new point.
struct AdjustmentResult {
  std::string startFile, targetFile;  ///< as given, shown as text (UTF-8)
  Transformation transformation;      ///< the estimate, its model among it
  std::optional<double> sigma0;  ///< a-priori σ0 [m]
  TestKind testKind = TestKind::Tau;
  double alpha = 0.001;
  double criticalValue = 0.0;
  std::int32_t degreesOfFreedom = 0;  ///< f = 3n − u
  double vv = 0.0;                    ///< vᵀv [m²]
  double m0 = 0.0;                    ///< √(vᵀv / f) [m]
  double s = 0.0;  ///< the σ the statistics use: σ0 when given, else m0 [m]

  Vec3 rotationGon{};    ///< rX, rY, rZ [gon] (horizontal5: 0, 0, rZ)

  Vec3 sigmaTranslation{};  ///< [m]
  Vec3 sigmaRotationGon{};  ///< [gon] (horizontal5: 0, 0, σrZ; angles not estimated: 0)
  double sigmaScalePpm = 0.0;  ///< [ppm] (rigid6: 0)

  /// The estimated parameters in the order of the correlation matrix:
  /// "tx", "ty", "tz", then "rX", "rY", "rZ" (horizontal5: "rZ"), then "m"
  /// (not for rigid6).
  std::vector<std::string> parameterOrder;
  std::vector<std::vector<double>> correlation;

  std::vector<ControlPointResult> controlPoints;  ///< in table order
  std::vector<SnoopingStep> snooping;             ///< in order of exclusion
  std::vector<NewPointResult> newPoints;          ///< in table order
  std::optional<GlobalTest> globalTest;  ///< with σ0, or a weighted adjustment (vᵀPv / 1)
  /// A weighted adjustment: then `s` is 1, `sigma0` empty, the test Baarda's
  /// w with each coordinate's a-priori σ, `vv`/`m0` of the target residuals.
  std::optional<WeightedSummary> weighted;
};

}  // namespace orthavion
