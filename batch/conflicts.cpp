#include "batch/conflicts.h"

#include "batch/batchtexts.h"

namespace orthavion::batch {

Refusal RefuseConflicts(const Arguments& a) {
  const DeviationOptions& d = a.options.deviations;
  if (a.options.sigma0 && d.Given()) {
    const std::string_view deviation = d.start    ? "--sigma-start"
                                       : d.target ? "--sigma-target"
                                       : d.file   ? "--sigmas"
                                                  : "--sigma-columns";
    return UsageError{texts::ExclusiveOptionsText("--sigma0", deviation)};
  }
  if (d.file && d.columns)
    return UsageError{texts::ExclusiveOptionsText("--sigmas", "--sigma-columns")};
  if (a.options.varianceComponents && !d.Given())
    return UsageError{texts::NeedsDeviationsText("--variance-components")};
  return {};
}

}  // namespace orthavion::batch
