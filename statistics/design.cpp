/*
 * Linearises an estimate for its statistics. MakeDesign takes the angles of R, builds the three
 * elementary rotations and their derivatives, and stores ∂R/∂angle for each angle; Jacobian then
 * turns a design and a point into three parameter rows. InverseNormals inverts the normal matrix,
 * Quadratic propagates those cofactors to one row, and ParameterAccuracy moves them from the start
 * centroid to the origin before scaling them into σ and correlations. ParameterOrder names the
 * columns in the order Jacobian fills them, so the two must change together.
 */
#include "statistics/design.h"

#include <cmath>
#include <numbers>

#include "base/fpcheck.h"

namespace orthavion {

namespace {

// 200 gon make π rad, so one radian is about 63.66 gon.
constexpr double kGonPerRadian = 200 / std::numbers::pi;

Mat3 Product(const Mat3& a, const Mat3& b) {
  Mat3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  return c;
}

}  // namespace

Design MakeDesign(const Transformation& t) {
  const Model model = t.model;
  Design d;
  d.u = ModelParameters(model);
  // Horizontal5 estimates rZ only, so its angle columns start at angle index 2; every other model
  // takes rX, rY and rZ.
  d.firstAngle = model == Model::Horizontal5 ? 2 : 0;
  // Every model but Rigid6 estimates the scale m, as the last column.
  d.scale = model != Model::Rigid6;
  d.S = t.rowScale;
  d.R = t.R;
  // For Horizontal5 the Z row gets no scale derivative, matching its row scale of 1 in Z.
  for (int i = 0; i < 3; ++i) d.scaled[i] = model == Model::Horizontal5 && i == 2 ? 0.0 : 1.0;
  const Angles a = RotationAngles(t.R);
  const double ca = std::cos(a.rX), sa = std::sin(a.rX);
  const double cb = std::cos(a.rY), sb = std::sin(a.rY);
  const double cc = std::cos(a.rZ), sc = std::sin(a.rZ);
  const Mat3 Rx{{{1, 0, 0}, {0, ca, -sa}, {0, sa, ca}}};
  const Mat3 Ry{{{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}}};
  const Mat3 Rz{{{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}}};
  // Each elementary rotation differentiated by its own angle; D[k] replaces factor k of Rx·Ry·Rz
  // by it, by the product rule.
  const Mat3 dRx{{{0, 0, 0}, {0, -sa, -ca}, {0, ca, -sa}}};
  const Mat3 dRy{{{-sb, 0, cb}, {0, 0, 0}, {-cb, 0, -sb}}};
  const Mat3 dRz{{{-sc, -cc, 0}, {cc, -sc, 0}, {0, 0, 0}}};
  d.D[0] = Product(Product(dRx, Ry), Rz);
  d.D[1] = Product(Product(Rx, dRy), Rz);
  d.D[2] = Product(Product(Rx, Ry), dRz);
  return d;
}

void Jacobian(const Design& d, const Vec3& x, std::array<ParameterRow, 3>& A) {
  for (int i = 0; i < 3; ++i) {
    ParameterRow& a = A[i];
    a.fill(0.0);
    // Translation columns: row i depends only on t_i, with derivative 1.
    a[i] = 1.0;
    int col = 3;
    // Angle columns follow from firstAngle to 2; each entry is row i of S_i·D[k]·x.
    for (int k = d.firstAngle; k < 3; ++k)
      a[col++] = d.S[i] * (d.D[k][i][0] * x[0] + d.D[k][i][1] * x[1] + d.D[k][i][2] * x[2]);
    // The scale column is row i of R·x, zeroed where scaled[i] is 0; similarity7 fills columns 0
    // to 6, while rigid6 leaves column 6 at 0 from the fill.
    if (d.scale) a[col] = d.scaled[i] * (d.R[i][0] * x[0] + d.R[i][1] * x[1] + d.R[i][2] * x[2]);
  }
}

double Quadratic(const ParameterSquare& Q, const ParameterRow& a, std::int32_t u) {
  double sum = 0.0;
  for (int i = 0; i < u; ++i) {
    double qi = 0.0;
    for (int j = 0; j < u; ++j) qi += Q[i][j] * a[j];
    sum += a[i] * qi;
  }
  return sum;
}

ParameterSquare InverseNormals(const ParameterSquare& N, std::int32_t u) {
  const ParameterSquare Q =
      CholeskyInverse(N, static_cast<std::size_t>(u), [](double v) { return Fp(v); });
  CheckFp();
  return Q;
}

std::vector<std::string> ParameterOrder(const Design& d) {
  std::vector<std::string> order = {"tx", "ty", "tz"};
  for (int a = d.firstAngle; a < 3; ++a) order.push_back(a == 0 ? "rX" : a == 1 ? "rY" : "rZ");
  if (d.scale) order.push_back("m");
  return order;
}

ParameterSigmas ParameterAccuracy(const Design& d, const Transformation& t,
                                  const ParameterSquare& Qc, double s) {
  const std::int32_t u = d.u;
  // Qxx of the parameters at the origin: t = t_c − S·R·x_c, so the
  // translation rows take minus the Jacobian at the start centroid.
  std::array<ParameterRow, 3> A;
  Jacobian(d, t.startCentroid, A);
  ParameterSquare G{};
  // G maps centroid parameters to origin ones: the identity, plus minus the angle and scale
  // columns of the Jacobian in the translation rows.
  for (int i = 0; i < u; ++i) G[i][i] = 1.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 3; j < u; ++j) G[i][j] = -A[i][j];
  ParameterSquare Q{};
  // Q = G·Qc·Gᵀ, the cofactors at the origin, over the leading u × u block only.
  for (int i = 0; i < u; ++i)
    for (int j = 0; j < u; ++j) {
      double sum = 0.0;
      for (int a = 0; a < u; ++a)
        for (int b = 0; b < u; ++b) sum += G[i][a] * Qc[a][b] * G[j][b];
      Q[i][j] = sum;
    }
  CheckFp();

  ParameterSigmas p;
  for (int i = 0; i < 3; ++i) p.translation[i] = Fp(s * std::sqrt(Q[i][i]));
  int col = 3;
  // col advances with each angle, so horizontal5 takes rZ's σ from column 3 and leaves
  // rotationGon[0] and [1] at 0.
  for (int a = d.firstAngle; a < 3; ++a, ++col)
    p.rotationGon[a] = Fp(s * std::sqrt(Q[col][col]) * kGonPerRadian);
  // After the loop col is the scale's column; the factor 10⁶ turns the σ of m into ppm.
  if (d.scale) p.scalePpm = Fp(s * std::sqrt(Q[col][col]) * 1000000);
  p.correlation.assign(u, std::vector<double>(u));
  for (int i = 0; i < u; ++i)
    for (int j = 0; j < u; ++j) p.correlation[i][j] = Fp(Q[i][j] / std::sqrt(Q[i][i] * Q[j][j]));
  return p;
}

Vec3 RotationGon(const Transformation& t) {
  const Angles angles = RotationAngles(t.R);
  // Horizontal5 reports only rZ; rX and rY are given as 0 whatever R holds.
  if (t.model == Model::Horizontal5) return {0.0, 0.0, angles.rZ * kGonPerRadian};
  return {angles.rX * kGonPerRadian, angles.rY * kGonPerRadian, angles.rZ * kGonPerRadian};
}

}  // namespace orthavion
