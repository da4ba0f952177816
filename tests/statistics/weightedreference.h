#pragma once
// An independent reference for the weighted adjustment (errors in both
// systems), written for the tests and sharing nothing with the engine:
//
// * the problem is posed as a Gauss-Markov model whose unknowns are the
//   transformation's parameters and the true start coordinates x̂ of every
//   observed start coordinate; its observations are the target coordinates
//   (l = F(p, x̂)) and the observed start coordinates (l = x̂), weighted by
//   1/σ². A start coordinate with σ 0 is no observation: x̂ = x stays fixed.
// * similarity7 and rigid6 carry the rotation as a matrix, updated
//   multiplicatively by a rotation vector ω (R ← exp([ω]×)·R, Eigen's
//   AngleAxis), and the translation at a fixed point x0 of the site (the
//   first point, rounded to whole metres); horizontal5 is linear in
//   a = m·cos rZ and b = m·sin rZ: F = t0 + [[a, −b, 0], [b, a, 0], [0, 0, 1]]·(x − x0).
// * Gauss-Newton with central-difference derivatives; each step, the
//   redundancy numbers and the cofactors come from a Householder QR of the
//   column-scaled, weighted design matrix (no normal equations for the
//   step), iterated until the step stalls at the rounding level.
//
// Dense throughout: fine for up to some 50 points.
#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "transformation/model.h"

namespace testsupport {

/// One used control point: start x with σ per coordinate (0: error-free),
/// target y with σ per coordinate (> 0).
struct WeightedObservation {
  Eigen::Vector3d x, y, sx, sy;
};

/// The reference's solution. Per point and coordinate; w and MDB NaN where
/// σ = 0 or r ≈ 0.
struct WeightedSolution {
  Eigen::Vector3d t;  ///< translation at the start system's origin [m]
  Eigen::Matrix3d R;  ///< rotation (horizontal5: Rz(rZ))
  double m = 1.0;     ///< scale
  double vtpv = 0.0, s0 = 0.0;
  int f = 0;
  int iterations = 0;
  double lastStep = 0.0;  ///< the last step's largest effect on a point [m]
  std::vector<Eigen::Vector3d> vStart, vTarget;  ///< x̂ − x, F(p, x̂) − y
  std::vector<Eigen::Vector3d> rStart, rTarget;  ///< redundancy numbers
  std::vector<Eigen::Vector3d> wStart, wTarget, mdbStart, mdbTarget;
  /// The a-priori cofactors of the parameters in the engine's order and
  /// units: tx ty tz at the origin [m], the angles rX rY rZ of
  /// R = Rx·Ry·Rz [rad] (horizontal5: rZ only), m (not for rigid6).
  Eigen::MatrixXd Qparams;

  /// The estimate applied to a start point.
  Eigen::Vector3d Apply(const Eigen::Vector3d& x) const { return Carried(params, x); }

  /// The σ of a start point `x` (its own σ `sx`) carried by the estimate, a
  /// priori: diag(J·Qparams·Jᵀ + B·diag(sx²)·Bᵀ), J = ∂F/∂parameters by
  /// central differences, B = ∂F/∂x.
  Eigen::Vector3d CarriedSigma(const Eigen::Vector3d& x, const Eigen::Vector3d& sx) const {
    // The translation, which enters as it is, is left out of the
    // differences, so that national-grid sizes do not cancel digits.
    const int u = static_cast<int>(params.size());
    Eigen::VectorXd p0 = params;
    p0.head<3>().setZero();
    Eigen::MatrixXd J = Eigen::MatrixXd::Zero(3, u);
    J.leftCols<3>().setIdentity();
    for (int j = 3; j < u; ++j) {
      constexpr double h = 1e-7;
      Eigen::VectorXd a = p0, b = p0;
      a[j] += h;
      b[j] -= h;
      J.col(j) = (Carried(a, x) - Carried(b, x)) / (2 * h);
    }
    Eigen::Matrix3d B;
    for (int c = 0; c < 3; ++c) {
      Eigen::Vector3d a = x, b = x;
      a[c] += 1.0;
      b[c] -= 1.0;
      B.col(c) = (Carried(p0, a) - Carried(p0, b)) / 2.0;
    }
    const Eigen::Matrix3d C = J * Qparams * J.transpose() + B * sx.cwiseAbs2().asDiagonal() * B.transpose();
    return C.diagonal().cwiseSqrt();
  }

  /// The parameters in the engine's order (t at the origin, angles [rad],
  /// scale unless rigid6) and the model's form.
  Eigen::VectorXd params;
  bool horizontal = false, rigid = false;

private:
  Eigen::Vector3d Carried(const Eigen::VectorXd& p, const Eigen::Vector3d& x) const {
    if (horizontal) {
      const double c = std::cos(p[3]), s = std::sin(p[3]);
      return p.head<3>() + Eigen::Vector3d(p[4] * (c * x.x() - s * x.y()), p[4] * (s * x.x() + c * x.y()), x.z());
    }
    const Eigen::Matrix3d Rp = (Eigen::AngleAxisd(p[3], Eigen::Vector3d::UnitX()) *
                                Eigen::AngleAxisd(p[4], Eigen::Vector3d::UnitY()) *
                                Eigen::AngleAxisd(p[5], Eigen::Vector3d::UnitZ()))
                                   .toRotationMatrix();
    return p.head<3>() + (rigid ? 1.0 : p[6]) * (Rp * x);
  }
};

class WeightedReferenceModel {
public:
  explicit WeightedReferenceModel(orthavion::Model model) : model_(model) {}

  int u() const {
    return model_ == orthavion::Model::Similarity7 ? 7 : model_ == orthavion::Model::Rigid6 ? 6 : 5;
  }

  /// Starting values: translation at the origin, Euler angles of
  /// R = Rx·Ry·Rz [rad] (horizontal5: only rZ used), scale.
  struct Start {
    Eigen::Vector3d t;
    Eigen::Vector3d angles;
    double m;
  };

  /// The weighted least-squares solution of `obs` from `start`; throws
  /// std::runtime_error when it does not converge in 100 steps.
  WeightedSolution Solve(const std::vector<WeightedObservation>& obs, const Start& start) const {
    const int n = static_cast<int>(obs.size());
    x0_ = obs.front().x.array().round().matrix();
    State s = Initial(start);

    // The observed start coordinates: the unknowns beyond the parameters,
    // carried as their corrections δ = x̂ − x (so that the start residuals
    // keep their digits however large the coordinates).
    std::vector<std::pair<int, int>> free;  // (point, coordinate)
    std::vector<Eigen::Vector3d> delta(n, Eigen::Vector3d::Zero());
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < 3; ++c)
        if (obs[i].sx[c] > 0) free.push_back({i, c});
    }
    const int k = static_cast<int>(free.size());
    const int rows = 3 * n + k, cols = u() + k;
    double extent = 1.0;  // the largest distance from x0
    double size = 1.0;    // the largest coordinate
    for (const auto& o : obs) {
      extent = std::max(extent, (o.x - x0_).norm());
      size = std::max({size, o.x.norm(), o.y.norm()});
    }

    WeightedSolution sol;
    sol.horizontal = model_ == orthavion::Model::Horizontal5;
    int tiny = 0;
    for (int it = 1;; ++it) {
      if (it > 100) throw std::runtime_error("weighted reference: no convergence");
      const Eigen::MatrixXd A = Weighted(Design(s, obs, delta, free), obs, free);
      const Eigen::VectorXd b = Weighted(Misclosure(s, obs, delta, free), obs, free);
      const Eigen::VectorXd D = A.colwise().norm().cwiseInverse();
      const Eigen::HouseholderQR<Eigen::MatrixXd> qr(A * D.asDiagonal());
      const Eigen::VectorXd dz = D.asDiagonal() * qr.solve(b);
      // The step's largest effect on a point: parameters at the extent,
      // coordinates as they are.
      double effect = dz.head<3>().cwiseAbs().maxCoeff();
      for (int j = 3; j < u(); ++j) effect = std::max(effect, std::abs(dz[j]) * extent);
      for (int j = 0; j < k; ++j) effect = std::max(effect, std::abs(dz[u() + j]));
      s = Moved(s, dz.head(u()));
      for (int j = 0; j < k; ++j) delta[free[j].first][free[j].second] += dz[u() + j];
      sol.iterations = it;
      sol.lastStep = effect;
      // Converged after two steps in a row at the rounding level of the
      // coordinates (a few ulp of the largest).
      tiny = effect <= 1e-14 * (size + extent) ? tiny + 1 : 0;
      if (tiny >= 2) break;
    }

    // The solution and its statistics at the minimum.
    const Eigen::VectorXd v = -Misclosure(s, obs, delta, free);
    const Eigen::MatrixXd A = Weighted(Design(s, obs, delta, free), obs, free);
    const Eigen::VectorXd D = A.colwise().norm().cwiseInverse();
    const Eigen::MatrixXd As = A * D.asDiagonal();
    const Eigen::HouseholderQR<Eigen::MatrixXd> qr(As);
    const Eigen::MatrixXd Q1 = qr.householderQ() * Eigen::MatrixXd::Identity(rows, cols);
    const Eigen::VectorXd r = Eigen::VectorXd::Ones(rows) - Q1.rowwise().squaredNorm();
    const Eigen::MatrixXd Rf = qr.matrixQR().topRows(cols).triangularView<Eigen::Upper>();
    const Eigen::MatrixXd Rinv =
        Rf.triangularView<Eigen::Upper>().solve(Eigen::MatrixXd::Identity(cols, cols));
    const Eigen::MatrixXd Qzz = D.asDiagonal() * (Rinv * Rinv.transpose()) * D.asDiagonal();

    sol.f = 3 * n - u();
    const Eigen::VectorXd sigma = Sigmas(obs, free);
    sol.vtpv = v.cwiseQuotient(sigma).squaredNorm();
    sol.s0 = std::sqrt(sol.vtpv / sol.f);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const Eigen::Vector3d none = Eigen::Vector3d::Constant(nan);
    for (int i = 0; i < n; ++i) {
      sol.vTarget.push_back(v.segment<3>(3 * i));
      sol.rTarget.push_back(r.segment<3>(3 * i));
      sol.vStart.push_back(Eigen::Vector3d::Zero());
      sol.rStart.push_back(Eigen::Vector3d::Zero());
      sol.wStart.push_back(none);
      sol.mdbStart.push_back(none);
      sol.wTarget.push_back(none);
      sol.mdbTarget.push_back(none);
      for (int c = 0; c < 3; ++c) {
        if (r[3 * i + c] > 1e-10) {
          sol.wTarget[i][c] = v[3 * i + c] / (obs[i].sy[c] * std::sqrt(r[3 * i + c]));
          sol.mdbTarget[i][c] = obs[i].sy[c] * 4.13 / std::sqrt(r[3 * i + c]);
        }
      }
    }
    for (int j = 0; j < k; ++j) {
      const auto [i, c] = free[j];
      const double rj = r[3 * n + j];
      sol.vStart[i][c] = v[3 * n + j];
      sol.rStart[i][c] = rj;
      if (rj > 1e-10) {
        sol.wStart[i][c] = v[3 * n + j] / (obs[i].sx[c] * std::sqrt(rj));
        sol.mdbStart[i][c] = obs[i].sx[c] * 4.13 / std::sqrt(rj);
      }
    }

    // The parameters in the engine's form, and their cofactors carried
    // there by the numerical Jacobian of that form.
    const Eigen::VectorXd g = EngineForm(s, Eigen::VectorXd::Zero(u()));
    sol.params = g;
    sol.rigid = model_ == orthavion::Model::Rigid6;
    sol.t = g.head<3>();
    sol.R = Rotation(s);
    sol.m = Scale(s);
    // The differences without t0, which enters the translation as it is:
    // national-grid sizes would cancel digits.
    State bare = s;
    bare.t0.setZero();
    Eigen::MatrixXd J(u(), u());
    for (int j = 0; j < u(); ++j) {
      const double h = j < 3 ? 1.0 : 1e-6;
      Eigen::VectorXd a = Eigen::VectorXd::Zero(u()), b = a;
      a[j] = h;
      b[j] = -h;
      J.col(j) = (EngineForm(bare, a) - EngineForm(bare, b)) / (2 * h);
    }
    sol.Qparams = J * Qzz.topLeftCorner(u(), u()) * J.transpose();
    return sol;
  }

  /// The Euler angles (rX, rY, rZ) of R = Rx·Ry·Rz [rad].
  static Eigen::Vector3d Euler(const Eigen::Matrix3d& R) {
    return {std::atan2(-R(1, 2), R(2, 2)), std::asin(std::clamp(R(0, 2), -1.0, 1.0)),
            std::atan2(-R(0, 1), R(0, 0))};
  }

  static Eigen::Matrix3d FromEuler(const Eigen::Vector3d& a) {
    return (Eigen::AngleAxisd(a[0], Eigen::Vector3d::UnitX()) *
            Eigen::AngleAxisd(a[1], Eigen::Vector3d::UnitY()) *
            Eigen::AngleAxisd(a[2], Eigen::Vector3d::UnitZ()))
        .toRotationMatrix();
  }

private:
  /// The current estimate: F(x) = t0 + M·(x − x0), M = m·R (similarity7,
  /// rigid6 with m = 1) or [[a, −b, 0], [b, a, 0], [0, 0, 1]] (horizontal5).
  struct State {
    Eigen::Vector3d t0;
    Eigen::Matrix3d R = Eigen::Matrix3d::Identity();
    double m = 1.0;
    double a = 1.0, b = 0.0;
  };

  bool Horizontal() const { return model_ == orthavion::Model::Horizontal5; }

  /// M(state moved by the parameter step d)·y, without the translation.
  Eigen::Vector3d Linear(const State& s, const Eigen::VectorXd& d, const Eigen::Vector3d& y) const {
    if (Horizontal()) {
      const double a = s.a + d[3], b = s.b + d[4];
      return {a * y.x() - b * y.y(), b * y.x() + a * y.y(), y.z()};
    }
    const Eigen::Vector3d w = d.segment<3>(3);
    const double angle = w.norm();
    const Eigen::Matrix3d E = angle == 0.0 ? Eigen::Matrix3d::Identity()
                                           : Eigen::AngleAxisd(angle, w / angle).toRotationMatrix();
    const double m = model_ == orthavion::Model::Similarity7 ? s.m + d[6] : 1.0;
    return m * (E * (s.R * y));
  }

  State Moved(const State& s, const Eigen::VectorXd& d) const {
    State n = s;
    n.t0 += d.head<3>();
    if (Horizontal()) {
      n.a += d[3];
      n.b += d[4];
    } else {
      const Eigen::Vector3d w = d.segment<3>(3);
      const double angle = w.norm();
      if (angle > 0) n.R = Eigen::AngleAxisd(angle, w / angle).toRotationMatrix() * s.R;
      if (model_ == orthavion::Model::Similarity7) n.m += d[6];
    }
    return n;
  }

  State Initial(const Start& st) const {
    State s;
    if (Horizontal()) {
      s.a = st.m * std::cos(st.angles[2]);
      s.b = st.m * std::sin(st.angles[2]);
    } else {
      s.R = FromEuler(st.angles);
      s.m = model_ == orthavion::Model::Similarity7 ? st.m : 1.0;
    }
    // t0 = F(x0) with the starting values.
    s.t0 = st.t + Linear(s, Eigen::VectorXd::Zero(u()), x0_);
    return s;
  }

  Eigen::Matrix3d Rotation(const State& s) const {
    if (!Horizontal()) return s.R;
    const double rz = std::atan2(s.b, s.a);
    return Eigen::AngleAxisd(rz, Eigen::Vector3d::UnitZ()).toRotationMatrix();
  }
  double Scale(const State& s) const {
    if (Horizontal()) return std::hypot(s.a, s.b);
    return model_ == orthavion::Model::Similarity7 ? s.m : 1.0;
  }

  /// The parameters of the state moved by d in the engine's order: t at the
  /// origin, angles, scale.
  Eigen::VectorXd EngineForm(const State& s, const Eigen::VectorXd& d) const {
    const State n = Moved(s, d);
    Eigen::VectorXd g(u());
    g.head<3>() = n.t0 + Linear(n, Eigen::VectorXd::Zero(u()), -x0_);
    if (Horizontal()) {
      g[3] = std::atan2(n.b, n.a);
      g[4] = std::hypot(n.a, n.b);
    } else {
      g.segment<3>(3) = Euler(n.R);
      if (model_ == orthavion::Model::Similarity7) g[6] = n.m;
    }
    return g;
  }

  Eigen::VectorXd Sigmas(const std::vector<WeightedObservation>& obs,
                         const std::vector<std::pair<int, int>>& free) const {
    const int n = static_cast<int>(obs.size());
    Eigen::VectorXd s(3 * n + free.size());
    for (int i = 0; i < n; ++i) s.segment<3>(3 * i) = obs[i].sy;
    for (std::size_t j = 0; j < free.size(); ++j) s[3 * n + j] = obs[free[j].first].sx[free[j].second];
    return s;
  }

  /// The misclosures l − g(p, x̂): y − F(p, x + δ) for the targets, −δ
  /// for the observed start coordinates.
  Eigen::VectorXd Misclosure(const State& s, const std::vector<WeightedObservation>& obs,
                             const std::vector<Eigen::Vector3d>& delta,
                             const std::vector<std::pair<int, int>>& free) const {
    const int n = static_cast<int>(obs.size());
    Eigen::VectorXd w(3 * n + free.size());
    const Eigen::VectorXd zero = Eigen::VectorXd::Zero(u());
    for (int i = 0; i < n; ++i)
      w.segment<3>(3 * i) = obs[i].y - (s.t0 + Linear(s, zero, (obs[i].x - x0_) + delta[i]));
    for (std::size_t j = 0; j < free.size(); ++j) w[3 * n + j] = -delta[free[j].first][free[j].second];
    return w;
  }

  /// ∂g/∂(parameter step, x̂) by central differences; the translation,
  /// which enters as it is, and the observed start coordinates, in which g
  /// is the identity, as they are.
  Eigen::MatrixXd Design(const State& s, const std::vector<WeightedObservation>& obs,
                         const std::vector<Eigen::Vector3d>& delta,
                         const std::vector<std::pair<int, int>>& free) const {
    const int n = static_cast<int>(obs.size());
    const int k = static_cast<int>(free.size());
    Eigen::MatrixXd A = Eigen::MatrixXd::Zero(3 * n + k, u() + k);
    const Eigen::VectorXd zero = Eigen::VectorXd::Zero(u());
    for (int i = 0; i < n; ++i) {
      const Eigen::Vector3d y = (obs[i].x - x0_) + delta[i];
      A.block<3, 3>(3 * i, 0).setIdentity();
      for (int j = 3; j < u(); ++j) {
        constexpr double h = 1e-5;
        Eigen::VectorXd a = zero, b = zero;
        a[j] = h;
        b[j] = -h;
        A.block<3, 1>(3 * i, j) = (Linear(s, a, y) - Linear(s, b, y)) / (2 * h);
      }
    }
    for (int j = 0; j < k; ++j) {
      const auto [i, c] = free[j];
      constexpr double h = 1.0;
      Eigen::Vector3d ya = (obs[i].x - x0_) + delta[i], yb = ya;
      ya[c] += h;
      yb[c] -= h;
      A.block<3, 1>(3 * i, u() + j) = (Linear(s, zero, ya) - Linear(s, zero, yb)) / (2 * h);
      A(3 * n + j, u() + j) = 1.0;
    }
    return A;
  }

  /// Rows divided by their observation's σ.
  template <typename M>
  M Weighted(M a, const std::vector<WeightedObservation>& obs,
             const std::vector<std::pair<int, int>>& free) const {
    const Eigen::VectorXd s = Sigmas(obs, free);
    for (Eigen::Index i = 0; i < s.size(); ++i) a.row(i) /= s[i];
    return a;
  }

  orthavion::Model model_;
  mutable Eigen::Vector3d x0_ = Eigen::Vector3d::Zero();
};

}  // namespace testsupport
