#pragma once
// The parts of a result that every adjustment forms alike: a control point
// compared with its target, a new point carried, the global test.

#include <cstdint>

#include "points/pointtable.h"
#include "statistics/adjustmentresult.h"
#include "transformation/transformation.h"

namespace orthavion {

/// The control point `read` carried by `t` (T its translation at the
/// origin) and compared: id, use, start, target, transformed and the
/// residual transformed − target [m]; its statistics left to the caller.
ControlPointResult ComparedPoint(const TPunktTyp& read, const Transformation& t, const Vec3& T);

/// The new point `read` carried by `t`, its σ left to the caller.
NewPointResult CarriedPoint(const TPunktTyp& read, const Transformation& t);

/// The global test of `statistic` (vᵀv/σ0² or vᵀPv) against χ²(f) at 5 %.
GlobalTest GlobalTestOf(double statistic, std::int32_t degreesOfFreedom);

}  // namespace orthavion
