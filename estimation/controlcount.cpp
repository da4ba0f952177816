#include "estimation/controlcount.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/texts.h"
#include "estimation/estimationtexts.h"

namespace orthavion {

namespace {

/// Relative to the points' extent, how far a point may be from the line
/// through the others and count as on it.
constexpr double kOnALine = 1e-9;

struct Start {
  double x, y, z;
};

/// True when every point of `points` lies on one line (or all in one place).
bool OnOneLine(const std::vector<Start>& points) {
  // The line through the first point and the one farthest from it.
  const Start& a = points.front();
  const auto from = [&a](const Start& p) { return Start{p.x - a.x, p.y - a.y, p.z - a.z}; };
  const auto length = [](const Start& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
  Start d{0, 0, 0};
  for (const Start& p : points)
    if (length(from(p)) > length(d)) d = from(p);
  const double extent = length(d);
  if (extent == 0) return true;
  for (const Start& p : points) {
    const Start v = from(p);
    const Start cross{v.y * d.z - v.z * d.y, v.z * d.x - v.x * d.z, v.x * d.y - v.y * d.x};
    if (length(cross) / extent > kOnALine * extent) return false;
  }
  return true;
}

}  // namespace

Error WithCountableCause(const Error& e, const PointTable& P, Model model) {
  std::vector<Start> used;
  std::int32_t excluded = 0;
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    if (P[i].Passpunkt) used.push_back({P[i].XS, P[i].YS, P[i].ZS});
    if (P[i].Kontrollpunkt) ++excluded;
  }
  const auto n = static_cast<std::int32_t>(used.size());
  const bool rotatesInSpace = model != Model::Horizontal5;
  std::optional<std::string> cause;
  if (n < kMinimumControlPoints)
    cause = texts::TooFewControlPointsText(n, excluded, kMinimumControlPoints);
  else if (rotatesInSpace && OnOneLine(used))
    cause = texts::ControlPointsOnALineText(n, excluded, kMinimumControlPoints);
  if (!cause) return e;
  return Error(texts::Joined({e.what(), "\n", *cause}));
}

}  // namespace orthavion
