/*
 * Turns the shared option-conflict check into the batch program's usage error, naming each option
 * by its command-line spelling.
 */
#include "batch/conflicts.h"

#include "statistics/optionconflict.h"

namespace orthavion::batch {

Refusal RefuseConflicts(const Arguments& a) {
  // These are the spellings the conflict text quotes, so the message names the options as typed.
  static constexpr OptionNames kNames{.sigma0 = "--sigma0",
                                      .sigmaStart = "--sigma-start",
                                      .sigmaTarget = "--sigma-target",
                                      .sigmaFile = "--sigmas",
                                      .sigmaColumns = "--sigma-columns",
                                      .varianceComponents = "--variance-components"};
  // The conflict text is moved into the UsageError; with no conflict, the default Refusal is
  // returned.
  if (std::optional<std::string> conflict = OptionConflict(a.options, kNames))
    return UsageError{std::move(*conflict)};
  return {};
}

}  // namespace orthavion::batch
