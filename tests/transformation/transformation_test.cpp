// The transformation value: applying it, its translation, Helmert and
// affine forms against an independent computation in long double, and the
// shortening of national-grid coordinates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "base/error.h"
#include "base/texts.h"
#include "support/casename.h"
#include "support/errortext.h"
#include "transformation/transformation.h"

namespace {

using orthavion::Mat3;
using orthavion::Model;
using orthavion::Transformation;
using orthavion::Vec3;

// R = Rx(a)·Ry(b)·Rz(c), each an active rotation about its axis.
Mat3 Rotation(double a, double b, double c) {
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b),
               cc = std::cos(c), sc = std::sin(c);
  // The three axis matrices multiplied out. With a = b = 0 it reduces to Rz(c): rows (cos c, −sin
  // c, 0), (sin c, cos c, 0), (0, 0, 1).
  return {{{cb * cc, -cb * sc, sb},
           {ca * sc + sa * sb * cc, ca * cc - sa * sb * sc, -sa * cb},
           {sa * sc - ca * sb * cc, sa * cc + ca * sb * sc, ca * cb}}};
}

struct ValueCase {
  std::string name;
  Transformation t;
  double rx, ry, rz;  // the angles R was built from [rad]
};

// Builds a transformation in centroid form. The centroids are the same in every case: the start
// near the origin, the target at national-grid magnitudes of about 5e6 m.
Transformation Make(Model model, Mat3 R, double m, Vec3 rowScale) {
  Transformation t;
  t.model = model;
  t.startCentroid = {1012.345, 2034.567, 101.234};
  t.targetCentroid = {4513268.303, 5625533.579, 414.186};
  t.R = R;
  t.scale = m;
  t.rowScale = rowScale;
  return t;
}

std::vector<ValueCase> Values() {
  // A scale just above 1. Horizontal5 puts it on the X and Y rows only, with 1 for Z.
  const double m = 1.0000150694;
  return {
      {"SimilarityTurnedFarBeyondNinetyDegrees",
       Make(Model::Similarity7, Rotation(0.01, -0.02, 2.5), m, {m, m, m}), 0.01, -0.02, 2.5},
      {"Rigid", Make(Model::Rigid6, Rotation(-0.3, 0.4, -1.1), 1.0, {1, 1, 1}), -0.3, 0.4, -1.1},
      {"HorizontalHeightsShiftedOnly", Make(Model::Horizontal5, Rotation(0, 0, 0.7), m, {m, m, 1}),
       0, 0, 0.7},
  };
}

class TransformationValueTest : public ::testing::TestWithParam<ValueCase> {};

// Checks three things: that the Helmert angles return those the rotation was built from, even at
// 2.5 rad; that Apply matches rowScale·R·(x − start) + target, computed in long double; and that
// Apply matches the affine form A·x + offset.
TEST_P(TransformationValueTest, AppliesAsItsFormsDo) {
  const Transformation& t = GetParam().t;
  const Vec3 T = t.Translation();
  const orthavion::AffineParameters affine = t.Affine();
  const orthavion::HelmertParameters helmert = t.Helmert();
  EXPECT_NEAR(helmert.rotation[0], GetParam().rx, 1e-15);
  EXPECT_NEAR(helmert.rotation[1], GetParam().ry, 1e-15);
  EXPECT_NEAR(helmert.rotation[2], GetParam().rz, 1e-15);
  EXPECT_EQ(helmert.t, T);
  EXPECT_EQ(helmert.scale, t.scale);

  for (const Vec3 x : {Vec3{1012.345, 2034.567, 101.234}, Vec3{0, 0, 0}, Vec3{-250.5, 4000.25, 17}}) {
    const Vec3 y = t.Apply(x[0], x[1], x[2]);
    for (int i = 0; i < 3; ++i) {
      // reduced accumulates row i of R·(x − startCentroid); atOrigin accumulates row i of A·x.
      long double reduced = 0, atOrigin = 0;
      for (int j = 0; j < 3; ++j) {
        reduced += static_cast<long double>(t.R[i][j]) * (x[j] - t.startCentroid[j]);
        atOrigin += static_cast<long double>(affine.A[i][j]) * x[j];
      }
      const long double expected = reduced * t.rowScale[i] + t.targetCentroid[i];
      // Coordinates of some 5e6 m carry about 1e-9 m of rounding each way.
      EXPECT_NEAR(y[i], static_cast<double>(expected), 1e-8) << GetParam().name << " row " << i;
      EXPECT_NEAR(y[i], static_cast<double>(atOrigin + affine.offset[i]), 1e-8);
    }
  }
  // The start centroid lands on the target centroid exactly.
  EXPECT_EQ(t.Apply(t.startCentroid[0], t.startCentroid[1], t.startCentroid[2]), t.targetCentroid);
}

INSTANTIATE_TEST_SUITE_P(Models, TransformationValueTest, ::testing::ValuesIn(Values()),
                         testsupport::CaseName());

struct ShortenCase {
  std::string name;
  double x, y;
  double shortX, shortY;
  const char* status;  // what the OBJ command's final status adds
};

class ShortenedTest : public ::testing::TestWithParam<ShortenCase> {};

// Whole ten-thousands leave X and Y by truncation toward zero. For example, 4513268.5 becomes
// 3268.5 and −10000 becomes 0, while 9999.75 stays. Z and the start centroid are left untouched.
TEST_P(ShortenedTest, RemovesWholeTenThousandsFromXAndYOnly) {
  Transformation t;
  t.targetCentroid = {GetParam().x, GetParam().y, 414.186};
  const Transformation s = t.Shortened();
  EXPECT_EQ(s.targetCentroid[0], GetParam().shortX);
  EXPECT_EQ(s.targetCentroid[1], GetParam().shortY);
  EXPECT_EQ(s.targetCentroid[2], 414.186);
  EXPECT_EQ(s.startCentroid, t.startCentroid);
  // What was taken off, as the final status names it.
  const std::array<double, 2> by = t.ShortenedBy();
  EXPECT_EQ(by[0], GetParam().x - GetParam().shortX);
  EXPECT_EQ(by[1], GetParam().y - GetParam().shortY);
  EXPECT_EQ(orthavion::texts::ShortenedByText(by[0], by[1]), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Centroids, ShortenedTest,
    ::testing::Values(ShortenCase{"NationalGrid", 4513268.5, 5625533.25, 3268.5, 5533.25,
                                  "; Koordinaten gekürzt: X − 4510000, Y − 5620000"},
                      ShortenCase{"NegativeTowardZero", -4513268.5, -10000.0, -3268.5, 0.0,
                                  "; Koordinaten gekürzt: X + 4510000, Y + 10000"},
                      ShortenCase{"BelowTenThousand", 9999.75, 0.5, 9999.75, 0.5,
                                  "; Koordinaten gekürzt: X − 0, Y − 0"}),
    testsupport::CaseName());

// 1e30 cannot be truncated through a 64-bit integer, so Shortened reports the invalid-operation
// error instead of returning a value.
TEST(ShortenedTest, ACentroidBeyondSixtyFourBitsIsAnInvalidOperation) {
  Transformation t;
  t.targetCentroid = {1e30, 0.0, 0.0};
  EXPECT_EQ(testsupport::ErrorText([&] { t.Shortened(); }), "Ungültige Gleitkommaoperation");
}

}  // namespace
