#pragma once
// The causes of a failed estimation that a count of the control points
// tells: too few of them, or all on one line.

#include <cstdint>

#include "base/error.h"
#include "points/pointtable.h"
#include "transformation/model.h"

namespace orthavion {

/// The control points that every model needs, whatever its parameters: the
/// accuracy figures of fewer leave no degree of freedom to judge them by.
inline constexpr std::int32_t kMinimumControlPoints = 3;

/// `e`, the error that ended the estimation of `model` from `P` (the control
/// points to use marked `Passpunkt`, those left out `Kontrollpunkt`), with a
/// second line that names its cause when a count tells it:
/// "<n> Passpunkte, mindestens 3 nötig" for too few, and, for the models
/// that rotate in space (similarity7, rigid6), "<n> Passpunkte auf einer
/// Geraden, mindestens 3 nicht auf einer Geraden nötig" when the start
/// coordinates of all of them lie on one line (within 1e-9 of their extent).
/// Points left out are counted after the number: "<n> Passpunkte (<k>
/// ausgeschlossen), ...". Otherwise `e` as it is.
Error WithCountableCause(const Error& e, const PointTable& P, Model model);

}  // namespace orthavion
