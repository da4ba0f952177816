#pragma once
// The adjustment's options that do not go together, named as the front end
// that took them names them: the batch program by its command-line options,
// the analysis window by its fields.

#include <optional>
#include <string>
#include <string_view>

#include "statistics/adjustmentrun.h"

namespace orthavion {

/// How a front end names the options the rules speak of.
struct OptionNames {
  std::string_view sigma0, sigmaStart, sigmaTarget, sigmaFile, sigmaColumns, varianceComponents;
};

/// The error of `options` that do not go together, with the options named
/// by `names`, or nothing: σ0 with an a-priori deviation (the first given
/// of start, target, file and columns named); a deviation file with the
/// columns; variance components without a deviation.
std::optional<std::string> OptionConflict(const AdjustmentOptions& options,
                                          const OptionNames& names);

}  // namespace orthavion
