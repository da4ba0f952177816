#include "statistics/deviations.h"

#include <cmath>

#include "base/error.h"
#include "base/texts.h"

namespace orthavion {

namespace {

std::optional<Vec3> Own(const PointDeviationTable& perPoint, const std::string& id, bool start) {
  const auto it = perPoint.find(id);
  if (it == perPoint.end()) return std::nullopt;
  const auto& value = start ? it->second.start : it->second.target;
  if (!value) return std::nullopt;
  return Vec3{(*value)[0], (*value)[1], (*value)[2]};
}

Vec3 Resolved(const std::string& id, const std::optional<Vec3>& own,
              const std::optional<double>& global, bool start) {
  const std::string_view system = start ? "Startsystem" : "Zielsystem";
  if (!own && !global)
    throw Error(texts::Joined({"Keine Standardabweichung a priori für Punkt ", id, " (", system, ")"}));
  const Vec3 s = own ? *own : Vec3{*global, *global, *global};
  for (const double v : s)
    if (!std::isfinite(v) || v < 0.0 || (!start && v == 0.0))
      throw Error(texts::Joined({"Ungültige Standardabweichung a priori für Punkt ", id, " (", system, ")"}));
  return s;
}

}  // namespace

Deviations ResolveDeviations(const PointTable& P, const DeviationOptions& options,
                             const PointDeviationTable& perPoint) {
  Deviations d;
  d.startObserved = options.start.has_value();
  for (const auto& [id, p] : perPoint) d.startObserved = d.startObserved || p.start.has_value();
  d.start.assign(static_cast<std::size_t>(P.size()), Vec3{});
  d.target.assign(static_cast<std::size_t>(P.size()), Vec3{});
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    const TPunktTyp& p = P[i];
    const bool control = p.Passpunkt || p.Kontrollpunkt;
    if (!control && !p.IstStartsystem) continue;
    if (d.startObserved)
      d.start[i] = Resolved(p.NR, Own(perPoint, p.NR, true), options.start, true);
    if (control) d.target[i] = Resolved(p.NR, Own(perPoint, p.NR, false), options.target, false);
  }
  return d;
}

}  // namespace orthavion
