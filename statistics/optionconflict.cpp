/*
 * Checks adjustment options for combinations that exclude each other and returns the first
 * conflict as a message, naming the options by the caller's OptionNames.
 */
#include "statistics/optionconflict.h"

#include "statistics/statisticstexts.h"

namespace orthavion {

std::optional<std::string> OptionConflict(const AdjustmentOptions& options,
                                          const OptionNames& names) {
  const DeviationOptions& d = options.deviations;
  // σ0 with any deviation source is checked first, so it is reported even when file and columns
  // also clash.
  if (options.sigma0 && d.Given()) {
    // Start, target, file, columns in that order: only the first given is named.
    const std::string_view deviation = d.start    ? names.sigmaStart
                                       : d.target ? names.sigmaTarget
                                       : d.file   ? names.sigmaFile
                                                  : names.sigmaColumns;
    return texts::ExclusiveOptionsText(names.sigma0, deviation);
  }
  if (d.file && d.columns) return texts::ExclusiveOptionsText(names.sigmaFile, names.sigmaColumns);
  if (options.varianceComponents && !d.Given())
    return texts::NeedsDeviationsText(names.varianceComponents, names.sigmaStart,
                                      names.sigmaTarget, names.sigmaFile, names.sigmaColumns);
  return std::nullopt;
}

}  // namespace orthavion
