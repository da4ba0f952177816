/*
 * Reads the command line in a single pass. A word naming an option hands its following values to
 * that option's take function, and every other word is collected as a file word. Once all words
 * are read, an answering option ends the check. Otherwise the first form that fits wins, the
 * conflict rules are applied, and any file words are stored as `start` and `target`.
 */
#include "batch/parse.h"

#include <algorithm>
#include <vector>

#include "batch/batchtexts.h"
#include "batch/conflicts.h"

namespace orthavion::batch {

namespace {

bool Names(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

/// Whether the options `given` (each once) and `files` file words fit `form`.
bool Fits(const Form& form, const std::vector<const Option*>& given, std::size_t files) {
  const auto isGiven = [&given](std::string_view name) {
    return std::any_of(given.begin(), given.end(),
                       [name](const Option* o) { return o->name == name; });
  };
  if (files != form.files.size()) return false;
  if (!std::all_of(form.required.begin(), form.required.end(), isGiven)) return false;
  std::size_t alternatives = 0;
  for (const Option* o : given) {
    // An option tied to a host fits any form as long as one of its hosts is given; it is not
    // looked up among the form's own options.
    if (!o->within[0].empty()) {
      if (!std::any_of(o->within.begin(), o->within.end(),
                       [&](std::string_view host) { return !host.empty() && isGiven(host); }))
        return false;
    } else if (Names(form.oneOf, o->name)) {
      // Counted so that the final check can require exactly one alternative.
      ++alternatives;
    } else if (!Names(form.required, o->name) && !Names(form.optional, o->name)) {
      return false;
    }
  }
  // For example, --apply with both --obj and --ply counts two alternatives and does not fit; a
  // form without alternatives accepts none.
  return form.oneOf.empty() || alternatives == 1;
}

}  // namespace

std::variant<Arguments, UsageError> Parse(std::span<const std::string_view> words) {
  Arguments a;
  std::vector<std::string_view> files;
  std::vector<const Option*> given;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Option* option = FindOption(words[i]);
    if (!option) {
      // A misspelt option is no file name: a file that begins with "--" is
      // named "./--name".
      if (words[i].size() > 2 && words[i].starts_with("--"))
        return UsageError{texts::UnknownOptionText(words[i])};
      files.push_back(words[i]);
      continue;
    }
    const std::size_t count = ValueCount(*option);
    if (words.size() - i - 1 < count)
      return count == 1 ? UsageError{texts::MissingValueText(option->name)} : UsageError{};
    // The first refusal ends parsing.
    if (Refusal refused = option->take(a, option->name, words.subspan(i + 1, count)))
      return *std::move(refused);
    i += count;
    // Each option is kept once, even if it is repeated, so `Fits` counts it once.
    if (std::find(given.begin(), given.end(), option) == given.end()) given.push_back(option);
  }
  // Take refusals above still win over --help.
  if (std::any_of(given.begin(), given.end(), [](const Option* o) { return o->answers; })) return a;
  for (const Form& form : FormTable()) {
    if (!Fits(form, given, files.size())) continue;
    // Conflicts are checked only for a command line that fits a form.
    if (Refusal refused = RefuseConflicts(a)) return *std::move(refused);
    // The --apply form has no file words, so `start` and `target` stay unset.
    if (files.size() == 2) {  // the point files of a run
      a.start = files[0];
      a.target = files[1];
    }
    return a;
  }
  return UsageError{};
}

}  // namespace orthavion::batch
