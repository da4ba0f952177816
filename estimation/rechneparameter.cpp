/*
 * Runs the plain run's similarity7 estimation on the run state.
 */
#include "estimation/rechneparameter.h"

#include "base/decimalseparator.h"
#include "estimation/controlcount.h"
#include "estimation/estimate.h"

namespace orthavion {

void RechneParameter(RunState& state) {
  // Reset first, so a failed estimation leaves no earlier transformation in force.
  state.transformation.reset();
  ProtocolWriter out(state.protocol, DecimalSeparator());
  try {
    Estimate(state.P, Model::Similarity7, out,
             [&state](const Transformation& t) { state.transformation = t; });
  } catch (const Error& e) {
    // Rethrows with a second line naming the cause when a control-point count tells it.
    throw WithCountableCause(e, state.P, Model::Similarity7);
  }
}

}  // namespace orthavion
