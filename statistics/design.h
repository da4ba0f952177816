#pragma once
// The linearised model of an estimate: the Jacobian of a point's
// transformed coordinates with respect to the model's parameters, and what
// the statistics derive from the inverse of the normal equations. Shared by
// the unweighted and the weighted adjustment.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/cholesky.h"
#include "transformation/transformation.h"

namespace orthavion {

inline constexpr int kMaxParameters = 7;
using ParameterRow = std::array<double, kMaxParameters>;
using ParameterSquare = SquareMatrix<kMaxParameters>;

/// The parameters of a model and the derivatives of its rotation at an
/// estimate: R = Rx(rX)·Ry(rY)·Rz(rZ), D[k] = ∂R/∂(angle k). The parameters
/// are, in this order, the translation at the start centroid (3), the
/// angles (rX, rY, rZ; horizontal5 rZ only) and m (not for rigid6).
struct Design {
  std::int32_t u = 0;
  int firstAngle = 0;  ///< 0 (rX, rY, rZ) or 2 (rZ only)
  bool scale = false;  ///< m estimated
  Mat3 R{};
  std::array<Mat3, 3> D{};
  Vec3 S{};       ///< row scales
  Vec3 scaled{};  ///< 1 for the rows that m scales
};

/// The design of the estimate `t` (its model among it).
Design MakeDesign(const Transformation& t);

/// The three rows (X, Y, Z) of the Jacobian of a point's transformed
/// coordinates t + S·R·x with respect to the parameters, x relative to the
/// point about which the translation is taken [m].
void Jacobian(const Design& d, const Vec3& x, std::array<ParameterRow, 3>& A);

/// a·Q·aᵀ for a row a of u elements.
double Quadratic(const ParameterSquare& Q, const ParameterRow& a, std::int32_t u);

/// The inverse of the normal matrix N (u × u); a matrix that is not positive
/// definite (control points on one line) ends with a floating-point error
/// at the first faulty element of its factor.
ParameterSquare InverseNormals(const ParameterSquare& N, std::int32_t u);

/// The parameters' names in the order of the correlation matrix: "tx",
/// "ty", "tz", the angles ("rX", "rY", "rZ" or "rZ"), "m" when estimated.
std::vector<std::string> ParameterOrder(const Design& d);

/// The σ of the parameters at the start system's origin and their
/// correlations, from the cofactors `Qc` of the parameters at the start
/// centroid: the translation rows take minus the Jacobian at the centroid.
struct ParameterSigmas {
  Vec3 translation{};  ///< [m]
  Vec3 rotationGon{};  ///< [gon] (angles not estimated: 0)
  double scalePpm = 0.0;  ///< [ppm] (rigid6: 0)
  std::vector<std::vector<double>> correlation;
};
ParameterSigmas ParameterAccuracy(const Design& d, const Transformation& t,
                                  const ParameterSquare& Qc, double s);

/// The angles of R [gon] as the statistics report them (horizontal5: 0, 0, rZ).
Vec3 RotationGon(const Transformation& t);

}  // namespace orthavion
