#pragma once
// The options of a run that do not go together.

#include "batch/arguments.h"
#include "batch/optiontable.h"

namespace orthavion::batch {

/// The usage error of a command line whose options do not go together, or
/// nothing: --sigma0 with an a-priori deviation (--sigma-start,
/// --sigma-target, --sigmas, --sigma-columns, the first of them named);
/// --sigmas with --sigma-columns; --variance-components without a
/// deviation.
Refusal RefuseConflicts(const Arguments& a);

}  // namespace orthavion::batch
