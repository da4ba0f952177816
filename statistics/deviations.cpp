#include "statistics/deviations.h"

#include <algorithm>
#include <cmath>

#include "base/error.h"
#include "base/texts.h"
#include "statistics/statisticstexts.h"

namespace orthavion {

namespace {

/// σ of X, Y, Z [m] of the point `id` in `system`: its own (`own`), else
/// the global value; none, `required`: `Error` naming the point and the
/// system, else 0 (error-free). A negative or not finite one, or with
/// `target` one of 0: `Error` naming the point and the system.
Vec3 Resolved(const std::string& id, const std::optional<std::array<double, 3>>& own,
              const std::optional<double>& global, std::string_view system, bool required,
              bool target) {
  Vec3 sigma{};
  if (own)
    sigma = *own;
  else if (global)
    sigma.fill(*global);
  else if (required)
    throw Error(texts::NoDeviationText(id, system));
  for (const double s : sigma) {
    std::string_view problem;
    if (!std::isfinite(s))
      problem = texts::kPointDeviationNotFinite;
    else if (s < 0.0)
      problem = texts::kPointDeviationNegative;
    else if (target && s == 0.0)
      problem = texts::kPointTargetDeviationZero;
    if (!problem.empty()) throw Error(texts::BadPointDeviationText(id, system, problem));
  }
  return sigma;
}

}  // namespace

Deviations ResolveDeviations(const PointTable& P, const DeviationOptions& options,
                             const PointDeviationTable& perPoint) {
  Deviations d;
  d.startObserved = options.start || std::any_of(perPoint.begin(), perPoint.end(), [](const auto& e) {
                      return e.second.start.has_value();
                    });
  const auto entries = static_cast<std::size_t>(std::max(P.size(), 1));
  d.start.assign(entries, Vec3{});
  d.target.assign(entries, Vec3{});
  for (std::int32_t i = 1; i <= P.High(); ++i) {
    const TPunktTyp& p = P[i];
    const bool control = p.Passpunkt || p.Kontrollpunkt;
    if (!control && !p.IstStartsystem) continue;  // a point of the target file only
    const auto found = perPoint.find(p.NR);
    const PointDeviations own = found == perPoint.end() ? PointDeviations{} : found->second;
    const auto k = static_cast<std::size_t>(i);
    if (d.startObserved)
      d.start[k] = Resolved(p.NR, own.start, options.start, texts::kRoleStartFile, control, false);
    if (control)
      d.target[k] = Resolved(p.NR, own.target, options.target, texts::kRoleTargetFile, true, true);
  }
  return d;
}

PointDeviationTable ReadPointDeviations(const DeviationOptions& options,
                                        const std::string& startFile,
                                        const std::string& targetFile) {
  if (options.file) return ReadDeviationFile(*options.file);
  if (options.columns) return ReadDeviationColumns(startFile, targetFile);
  return {};
}

}  // namespace orthavion
