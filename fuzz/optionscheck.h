#pragma once
// The properties of reading the batch program's command line
// (batch/parse.h) on arbitrary words. The rules are written down here a
// second time, from the parser's documentation and the accepted and
// refused command lines of tests/batch/options_test.cpp, without the
// parser's table or helpers: the reading they give is compared with the
// parser's, word for word and message for message.

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "batch/arguments.h"
#include "batch/optiontable.h"
#include "batch/parse.h"
#include "batch/usage.h"
#include "fuzz/shown.h"
#include "transformation/model.h"

namespace fuzzcheck {

/// The words a one-byte word 0x01–0x1F of a fuzz input stands for: the
/// option names, the dashes, values and file names, so that the fuzzer
/// reaches every option without having to spell it.
inline constexpr std::string_view kCommandDictionary[] = {
    "--obj",       "--points",     "--xyz",        "--apply",      "--json",
    "--report",    "--export-proj", "--model",     "--exclude",    "--sigma0",
    "--statistics", "--snooping",  "--shorten",    "--help",       "--version",
    "--",          "-",            "similarity7",  "rigid6",       "horizontal5",
    "0.005",       "101,102",      "start.txt",    "ziel.txt",     "modell.obj",
    "ergebnis.json", "./--obj",    "--bogus",      "--model=rigid6", "1e-3",
    "--MODEL",
};
static_assert(std::size(kCommandDictionary) == 0x1F);

/// The command-line words a fuzz input stands for: the input split at its
/// NUL bytes (a program's arguments hold none), an empty input no word at
/// all; a word of one byte 0x01–0x1F is the dictionary's word of that
/// number.
inline std::vector<std::string> CommandWords(std::string_view input) {
  std::vector<std::string> words;
  if (input.empty()) return words;
  for (std::size_t from = 0;;) {
    const std::size_t nul = input.find('\0', from);
    std::string word(input.substr(from, nul == std::string_view::npos ? nul : nul - from));
    if (word.size() == 1 && word[0] >= 0x01 && word[0] <= 0x1F)
      word = kCommandDictionary[word[0] - 1];
    words.push_back(std::move(word));
    if (nul == std::string_view::npos) break;
    from = nul + 1;
  }
  return words;
}

/// What reading a command line came to.
struct OptionsOutcome {
  std::string violation;  ///< "" when every property holds, else the first that fails
  bool accepted = false;  ///< the parser gave Arguments
  std::string message;    ///< the usage error's message ("" also for the usage alone)
};

namespace detail {

/// What an option does with its values, as the usage describes it.
enum class OptionKind {
  Pair,        ///< --obj, --points, --xyz, --las, --ply: two files, once at most
  Apply,       ///< a saved result, once at most
  Model,       ///< similarity7, rigid6 or horizontal5; the last counts
  Exclude,     ///< PNR[,PNR...], adding up, no name empty
  Sigma0,      ///< a positive number in metres; the last counts
  Deviation,   ///< --sigma-start, --sigma-target: as --sigma0
  Sigmas,      ///< the file of the points' deviations; the last counts
  Robust,      ///< huber or danish; the last counts
  Output,      ///< a file of the run; the last counts
  AdjustFlag,  ///< --snooping, --statistics, --sigma-columns, --variance-components
  Shorten,     ///< belongs to --obj or --ply
  TargetCrs,   ///< EPSG:NNNN, belongs to --las; the last counts
  Double,      ///< belongs to --ply
  Answer,      ///< --help, --version: the command line needs no form
};

struct OptionRule {
  std::string_view name;
  std::size_t values;
  OptionKind kind;
};

inline constexpr OptionRule kOptionRules[] = {
    {"--obj", 2, OptionKind::Pair},         {"--points", 2, OptionKind::Pair},
    {"--xyz", 2, OptionKind::Pair},         {"--apply", 1, OptionKind::Apply},
    {"--las", 2, OptionKind::Pair},         {"--ply", 2, OptionKind::Pair},
    {"--target-crs", 1, OptionKind::TargetCrs}, {"--double", 0, OptionKind::Double},
    {"--model", 1, OptionKind::Model},      {"--exclude", 1, OptionKind::Exclude},
    {"--sigma0", 1, OptionKind::Sigma0},    {"--snooping", 0, OptionKind::AdjustFlag},
    {"--sigma-start", 1, OptionKind::Deviation}, {"--sigma-target", 1, OptionKind::Deviation},
    {"--sigmas", 1, OptionKind::Sigmas},    {"--sigma-columns", 0, OptionKind::AdjustFlag},
    {"--variance-components", 0, OptionKind::AdjustFlag}, {"--robust", 1, OptionKind::Robust},
    {"--statistics", 0, OptionKind::AdjustFlag}, {"--json", 1, OptionKind::Output},
    {"--report", 1, OptionKind::Output},    {"--export-proj", 1, OptionKind::Output},
    {"--shorten", 0, OptionKind::Shorten},  {"--help", 0, OptionKind::Answer},
    {"--version", 0, OptionKind::Answer},
};

inline const OptionRule* RuleOf(std::string_view word) {
  for (const OptionRule& r : kOptionRules)
    if (r.name == word) return &r;
  return nullptr;
}

/// σ0 as the command line takes it: digits with a decimal point (or digits
/// after a point alone), an exponent "e" or "E" with an optional sign, the
/// whole word, and a value above zero that a double holds (read by
/// strtod_l).
inline std::optional<double> ReferenceSigma0(std::string_view word) {
  const auto digitsAt = [word](std::size_t at) {
    std::size_t n = 0;
    while (at + n < word.size() && word[at + n] >= '0' && word[at + n] <= '9') ++n;
    return n;
  };
  std::size_t at = digitsAt(0), before = at, after = 0;
  if (at < word.size() && word[at] == '.') {
    after = digitsAt(at + 1);
    at += 1 + after;
  }
  if (before + after == 0) return std::nullopt;
  if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    std::size_t sign = at + 1 < word.size() && (word[at + 1] == '+' || word[at + 1] == '-') ? 1 : 0;
    const std::size_t exponent = digitsAt(at + 1 + sign);
    if (exponent == 0) return std::nullopt;
    at += 1 + sign + exponent;
  }
  if (at != word.size()) return std::nullopt;
  // Read in the C locale whatever the process's is.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string text(word);
  const double value = strtod_l(text.c_str(), nullptr, c);
  if (!(value > 0.0) || value > 1.7976931348623157e308) return std::nullopt;
  return value;
}

/// A command line as the rules read it, or the usage error they give.
struct Reading {
  bool accepted = false;
  std::string message;
  std::string start, target;
  std::optional<std::string> apply;
  std::optional<std::pair<std::string, std::string>> obj, points, xyz, las, ply;
  bool shorten = false, help = false, version = false, adjusted = false;
  std::optional<int> targetEpsg;
  bool plyDouble = false;
  std::string model = "similarity7";
  std::vector<std::string> exclude;
  bool snooping = false, statistics = false;
  std::optional<double> sigma0;
  std::optional<double> sigmaStart, sigmaTarget;
  std::optional<std::string> sigmas;
  bool sigmaColumns = false, varianceComponents = false;
  std::optional<std::string> robust;
  std::optional<std::string> json, report, proj;
};

inline Reading Refused(std::string message) {
  Reading r;
  r.message = std::move(message);
  return r;
}

/// The rules: options anywhere, their values the words after them whatever
/// they look like; a word of more than two bytes beginning "--" that is no
/// option refused by name; every other word a file word. The first problem
/// in the order of the words counts. Once every word is read, --help or
/// --version accept the line as it is; otherwise it is a run (two file
/// words; no --apply) or a saved result applied (no file word; --apply and
/// exactly one of --obj, --points, --xyz, --las, --ply; nothing of the run's
/// adjustment or outputs); --shorten only with --obj or --ply, --target-crs
/// only with --las, --double only with --ply. A run then refuses --sigma0
/// with --sigma-start, --sigma-target, --sigmas or --sigma-columns (the
/// first of them in that order named), --sigmas with --sigma-columns, and
/// --variance-components without any of the four.
inline Reading ReadByTheRules(const std::vector<std::string>& words) {
  Reading r;
  std::vector<std::string> files;
  std::set<std::string_view> given;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const OptionRule* rule = RuleOf(word);
    if (rule == nullptr) {
      if (word.size() > 2 && word.starts_with("--")) return Refused("Unbekannte Option: " + word);
      files.push_back(word);
      continue;
    }
    if (words.size() - i - 1 < rule->values)
      return Refused(rule->values == 1 ? "Fehlender Wert für " + word : "");
    const std::string first = rule->values > 0 ? words[i + 1] : "";
    const std::string second = rule->values > 1 ? words[i + 2] : "";
    i += rule->values;
    given.insert(rule->name);
    switch (rule->kind) {
      case OptionKind::Pair: {
        auto& pair = rule->name == "--obj"      ? r.obj
                     : rule->name == "--points" ? r.points
                     : rule->name == "--xyz"    ? r.xyz
                     : rule->name == "--las"    ? r.las
                                                : r.ply;
        if (pair) return Refused("");
        pair.emplace(first, second);
        break;
      }
      case OptionKind::Apply:
        if (r.apply) return Refused("");
        r.apply = first;
        break;
      case OptionKind::Model:
        if (first != "similarity7" && first != "rigid6" && first != "horizontal5")
          return Refused("Unbekanntes Modell: " + first + " (similarity7, rigid6 oder horizontal5)");
        r.model = first;
        r.adjusted = true;
        break;
      case OptionKind::Exclude:
        for (std::size_t from = 0;;) {
          const std::size_t comma = first.find(',', from);
          const std::string id = first.substr(from, comma == std::string::npos ? comma : comma - from);
          if (id.empty()) return Refused("Fehlender Wert für --exclude");
          r.exclude.push_back(id);
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
        r.adjusted = true;
        break;
      case OptionKind::Sigma0:
        r.sigma0 = ReferenceSigma0(first);
        if (!r.sigma0)
          return Refused("Ungültiger Wert für --sigma0: " + first + " (eine positive Zahl in Metern)");
        r.adjusted = true;
        break;
      case OptionKind::Deviation: {
        auto& sigma = rule->name == "--sigma-start" ? r.sigmaStart : r.sigmaTarget;
        sigma = ReferenceSigma0(first);
        if (!sigma)
          return Refused("Ungültiger Wert für " + word + ": " + first +
                         " (eine positive Zahl in Metern)");
        r.adjusted = true;
        break;
      }
      case OptionKind::Sigmas:
        r.sigmas = first;
        r.adjusted = true;
        break;
      case OptionKind::Robust:
        if (first != "huber" && first != "danish")
          return Refused("Unbekanntes robustes Verfahren: " + first + " (huber oder danish)");
        r.robust = first;
        r.adjusted = true;
        break;
      case OptionKind::Output:
        (rule->name == "--json" ? r.json : rule->name == "--report" ? r.report : r.proj) = first;
        r.adjusted = true;
        break;
      case OptionKind::AdjustFlag:
        (rule->name == "--snooping"        ? r.snooping
         : rule->name == "--statistics"    ? r.statistics
         : rule->name == "--sigma-columns" ? r.sigmaColumns
                                           : r.varianceComponents) = true;
        r.adjusted = true;
        break;
      case OptionKind::Shorten:
        r.shorten = true;
        break;
      case OptionKind::TargetCrs: {
        const std::string digits = first.starts_with("EPSG:") ? first.substr(5) : "";
        const bool valid = !digits.empty() && digits.size() <= 9 &&
                           digits.find_first_not_of("0123456789") == std::string::npos &&
                           digits.find_first_not_of('0') != std::string::npos;
        if (!valid) return Refused("Ungültiger Wert für --target-crs: " + first + " (EPSG:NNNN)");
        r.targetEpsg = std::stoi(digits);
        break;
      }
      case OptionKind::Double:
        r.plyDouble = true;
        break;
      case OptionKind::Answer:
        (rule->name == "--help" ? r.help : r.version) = true;
        break;
    }
  }
  r.accepted = true;
  if (r.help || r.version) return r;
  if ((r.shorten && !r.obj && !r.ply) || (r.targetEpsg && !r.las) || (r.plyDouble && !r.ply))
    return Refused("");
  if (!r.apply) {
    if (files.size() != 2) return Refused("");
    r.start = files[0];
    r.target = files[1];
    const bool deviations = r.sigmaStart || r.sigmaTarget || r.sigmas || r.sigmaColumns;
    if (r.sigma0 && deviations)
      return Refused(std::string("--sigma0 und ") +
                     (r.sigmaStart    ? "--sigma-start"
                      : r.sigmaTarget ? "--sigma-target"
                      : r.sigmas      ? "--sigmas"
                                      : "--sigma-columns") +
                     " schließen einander aus");
    if (r.sigmas && r.sigmaColumns) return Refused("--sigmas und --sigma-columns schließen einander aus");
    if (r.varianceComponents && !deviations)
      return Refused("--variance-components braucht Standardabweichungen a priori (--sigma-start, "
                     "--sigma-target, --sigmas oder --sigma-columns)");
    return r;
  }
  const int carried = (r.obj ? 1 : 0) + (r.points ? 1 : 0) + (r.xyz ? 1 : 0) + (r.las ? 1 : 0) +
                      (r.ply ? 1 : 0);
  for (const std::string_view runOnly :
       {"--model", "--exclude", "--sigma0", "--sigma-start", "--sigma-target", "--sigmas",
        "--sigma-columns", "--variance-components", "--robust", "--snooping", "--statistics",
        "--json", "--report", "--export-proj"})
    if (given.count(runOnly)) return Refused("");
  if (!files.empty() || carried != 1) return Refused("");
  return r;
}

inline std::string ModelText(orthavion::Model model) {
  switch (model) {
    case orthavion::Model::Similarity7: return "similarity7";
    case orthavion::Model::Rigid6: return "rigid6";
    case orthavion::Model::Horizontal5: return "horizontal5";
  }
  return "?";
}

/// A reading in one line, every word shown with its bytes, so that two
/// readings are the same exactly when their descriptions are.
inline std::string Described(const Reading& r) {
  if (!r.accepted) return "usage error " + Shown(r.message);
  std::string d = "files " + Shown(r.start) + " " + Shown(r.target);
  const auto add = [&d](std::string_view key, const std::optional<std::string>& value) {
    if (value) d.append(" ").append(key).append(" ").append(Shown(*value));
  };
  const auto addPair = [&d](std::string_view key,
                            const std::optional<std::pair<std::string, std::string>>& pair) {
    if (pair) d.append(" ").append(key).append(" ").append(Shown(pair->first)).append(" ").append(Shown(pair->second));
  };
  add("apply", r.apply);
  addPair("obj", r.obj);
  addPair("points", r.points);
  addPair("xyz", r.xyz);
  addPair("las", r.las);
  addPair("ply", r.ply);
  if (r.targetEpsg) d += " target-crs " + std::to_string(*r.targetEpsg);
  for (const auto& [flag, name] : {std::pair{r.shorten, "shorten"}, {r.plyDouble, "double"}, {r.help, "help"},
                                   {r.version, "version"}, {r.adjusted, "adjusted"},
                                   {r.snooping, "snooping"}, {r.statistics, "statistics"},
                                   {r.sigmaColumns, "sigma-columns"},
                                   {r.varianceComponents, "variance-components"}})
    if (flag) d.append(" ").append(name);
  d += " model " + r.model;
  for (const std::string& id : r.exclude) d += " exclude " + Shown(id);
  if (r.sigma0) d += " sigma0 " + Shown(*r.sigma0);
  if (r.sigmaStart) d += " sigma-start " + Shown(*r.sigmaStart);
  if (r.sigmaTarget) d += " sigma-target " + Shown(*r.sigmaTarget);
  add("sigmas", r.sigmas);
  add("robust", r.robust);
  add("json", r.json);
  add("report", r.report);
  add("proj", r.proj);
  return d;
}

/// The parser's outcome as a reading, to be described the same way.
inline Reading AsReading(const std::variant<orthavion::batch::Arguments,
                                            orthavion::batch::UsageError>& parsed) {
  using orthavion::batch::FilePair;
  if (const auto* e = std::get_if<orthavion::batch::UsageError>(&parsed)) return Refused(e->message);
  const orthavion::batch::Arguments& a = std::get<orthavion::batch::Arguments>(parsed);
  const auto pair = [](const std::optional<FilePair>& p) {
    return p ? std::optional(std::pair(p->in, p->out)) : std::nullopt;
  };
  Reading r;
  r.accepted = true;
  r.start = a.start;
  r.target = a.target;
  r.apply = a.apply;
  r.obj = pair(a.obj);
  r.points = pair(a.points);
  r.xyz = pair(a.xyz);
  r.las = pair(a.las);
  r.ply = pair(a.ply);
  r.targetEpsg = a.targetEpsg;
  r.plyDouble = a.plyDouble;
  r.shorten = a.shorten;
  r.help = a.help;
  r.version = a.version;
  r.adjusted = a.adjusted;
  r.model = ModelText(a.options.model);
  r.exclude = a.options.exclude;
  r.snooping = a.options.snooping;
  r.statistics = a.options.statistics;
  r.sigma0 = a.options.sigma0;
  const orthavion::DeviationOptions& d = a.options.deviations;
  r.sigmaStart = d.start;
  r.sigmaTarget = d.target;
  r.sigmas = d.file;
  r.sigmaColumns = d.columns;
  r.varianceComponents = a.options.varianceComponents;
  if (a.options.robust) r.robust = *a.options.robust == orthavion::RobustKind::Huber ? "huber" : "danish";
  r.json = a.outputs.json;
  r.report = a.outputs.report;
  r.proj = a.outputs.proj;
  return r;
}

/// The words, each in a heap block of exactly its size (no terminating
/// NUL), so that AddressSanitizer sees a read past a word's end.
class ExactWords {
 public:
  explicit ExactWords(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
      blocks_.push_back(std::make_unique<char[]>(w.size()));
      std::memcpy(blocks_.back().get(), w.data(), w.size());
      views_.emplace_back(blocks_.back().get(), w.size());
    }
  }
  std::span<const std::string_view> views() const { return views_; }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::string_view> views_;
};

/// Parses `words` (each in a block of its own); the parser's outcome, or
/// "" in `violation` replaced by what escaped it.
inline std::optional<Reading> ParseOnce(const std::vector<std::string>& words,
                                        std::string& violation) {
  const ExactWords exact(words);
  try {
    return AsReading(orthavion::batch::Parse(exact.views()));
  } catch (const std::exception& e) {
    violation = std::string("Parse threw '") + e.what() + "'";
  } catch (...) {
    violation = "Parse threw something that is no std::exception";
  }
  return std::nullopt;
}

/// Properties that hold of every outcome whatever the rules' details: an
/// accepted line applies a saved result without start and target files or
/// adjustment, and carries exactly one file then; a run has both files;
/// --shorten comes with --obj or --ply, --target-crs with --las, --double
/// with --ply; --sigma0 never with a-priori deviations, --sigmas never with
/// --sigma-columns, --variance-components only with deviations. A refusal
/// without a message is only that of a line that fits no form, a pair of
/// files incomplete or given twice, or --apply given twice; otherwise the
/// message is German and names the problem.
inline std::string CheckOutcome(const Reading& r) {
  if (!r.accepted) {
    if (r.message.empty()) return {};
    for (const std::string_view opening :
         {"Unbekannte Option: --", "Fehlender Wert für --", "Unbekanntes Modell: ",
          "Ungültiger Wert für --sigma0: ", "Ungültiger Wert für --target-crs: ",
          "Ungültiger Wert für --sigma-start: ", "Ungültiger Wert für --sigma-target: ",
          "Unbekanntes robustes Verfahren: ", "--sigma0 und --sigma", "--sigmas und --sigma-columns ",
          "--variance-components braucht "})
      if (r.message.starts_with(opening)) return {};
    return "the usage error " + Shown(r.message) + " is none of the command line's messages";
  }
  if (r.help || r.version) return {};
  if (r.shorten && !r.obj && !r.ply) return "--shorten was accepted without --obj or --ply";
  if (r.targetEpsg && !r.las) return "--target-crs was accepted without --las";
  if (r.plyDouble && !r.ply) return "--double was accepted without --ply";
  const bool deviations = r.sigmaStart || r.sigmaTarget || r.sigmas || r.sigmaColumns;
  if (r.sigma0 && deviations) return "--sigma0 was accepted with a-priori deviations";
  if (r.sigmas && r.sigmaColumns) return "--sigmas was accepted with --sigma-columns";
  if (r.varianceComponents && !deviations)
    return "--variance-components was accepted without a-priori deviations";
  const int carried = (r.obj ? 1 : 0) + (r.points ? 1 : 0) + (r.xyz ? 1 : 0) + (r.las ? 1 : 0) +
                      (r.ply ? 1 : 0);
  if (r.apply) {
    if (!r.start.empty() || !r.target.empty()) return "--apply was accepted with point files";
    if (r.adjusted) return "--apply was accepted with an option of the run";
    if (carried != 1) return "--apply was accepted carrying " + std::to_string(carried) + " files";
  }
  return {};
}

}  // namespace detail

/// "" when the option table names the options of the rules written here,
/// each with its number of values, and --help and --version as the only
/// answering options.
inline std::string CheckOptionTable() {
  std::set<std::string_view> table, rules;
  for (const orthavion::batch::Option& o : orthavion::batch::OptionTable()) {
    table.insert(o.name);
    const detail::OptionRule* rule = detail::RuleOf(o.name);
    if (rule == nullptr) return "the table's option " + std::string(o.name) + " has no rule here";
    const std::size_t values =
        o.values.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(o.values.begin(), o.values.end(), ' '));
    if (values != rule->values || orthavion::batch::ValueCount(o) != rule->values)
      return std::string(o.name) + " takes " + std::to_string(values) + " values in the table";
    if (o.answers != (rule->kind == detail::OptionKind::Answer))
      return std::string(o.name) + (o.answers ? " answers" : " does not answer") + " in the table";
  }
  for (const detail::OptionRule& r : detail::kOptionRules) rules.insert(r.name);
  if (table != rules) return "the table does not hold the options of the rules";
  return {};
}

/// Reads the command line `words` with `orthavion::batch::Parse` and checks:
/// - it returns, throwing nothing;
/// - it reads the line as the rules written here do: accepted or refused
///   alike, the same message, and every field the same (the files, each
///   pair with both its words, the values each option took, the model, the
///   exclusions in order, σ0 and the global deviations to the bit, the
///   deviation file, the robust kind, the outputs, the flags);
/// - the outcome keeps the properties of `detail::CheckOutcome`;
/// - a second call on fresh copies of the words reads them the same;
/// - the usage text is what it was before the first call.
inline OptionsOutcome CheckCommandLine(const std::vector<std::string>& words) {
  static const std::string usage = orthavion::batch::UsageText();
  OptionsOutcome out;
  std::optional<detail::Reading> first = detail::ParseOnce(words, out.violation);
  if (!first) return out;
  out.accepted = first->accepted;
  out.message = first->message;

  std::string shown;
  for (const std::string& w : words) shown += (shown.empty() ? "" : " ") + Shown(w, 60);
  const std::string got = detail::Described(*first);
  const std::string want = detail::Described(detail::ReadByTheRules(words));
  if (std::string v = detail::CheckOutcome(*first); !v.empty())
    out.violation = v + ", for " + shown;
  else if (got != want)
    out.violation = "the parser reads " + shown + " as " + got + ", the rules as " + want;
  if (!out.violation.empty()) return out;

  const std::optional<detail::Reading> again = detail::ParseOnce(words, out.violation);
  if (!again) return out;
  if (detail::Described(*again) != got)
    out.violation = "a second call reads " + shown + " as " + detail::Described(*again);
  else if (orthavion::batch::UsageText() != usage)
    out.violation = "the usage text changed while reading " + shown;
  return out;
}

/// `CheckCommandLine` on the words the fuzz input `input` stands for.
inline OptionsOutcome CheckOptions(std::string_view input) {
  return CheckCommandLine(CommandWords(input));
}

}  // namespace fuzzcheck
