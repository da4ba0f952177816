/*
 * Holds the command line's option table and its forms. Each option pairs a name, the words of its
 * values, its usage texts and a take function that stores those values into `Arguments`. The
 * parser passes each take function exactly as many words as `ValueCount` gives. Templates
 * instantiated on a member pointer let one body serve every flag, file pair or output file.
 * Options that belong to the adjustment also set `adjusted`. `FindOption`, `ValueCount` and
 * `BelongsTo` are the lookups the parser and the usage text read the table by.
 */
#include "batch/optiontable.h"

#include <algorithm>
#include <utility>

#include "batch/batchtexts.h"
#include "statistics/sigma0.h"
#include "transformation/model.h"

namespace orthavion::batch {

namespace {

using Values = std::span<const std::string_view>;

/// An option without values that sets `flag`.
template <bool Arguments::*flag>
Refusal TakeFlag(Arguments& a, std::string_view, Values) {
  // The name and values are ignored, so giving the flag twice leaves it true.
  a.*flag = true;
  return {};
}

/// An option of the adjustment without values that sets `flag`.
template <bool AdjustmentOptions::*flag>
Refusal TakeAdjustmentFlag(Arguments& a, std::string_view, Values) {
  // The chained assignment sets both the flag and `adjusted`, which records that an option of the
  // adjustment was given.
  a.options.*flag = a.adjusted = true;
  return {};
}

/// A pair of files to carry, given once at most.
template <std::optional<FilePair> Arguments::*pair>
Refusal TakePair(Arguments& a, std::string_view, Values values) {
  // A second use of the same option is refused with an empty message, so the usage alone reports
  // it.
  if (a.*pair) return UsageError{};
  // The first value is the source file and the second the file written; there are two because
  // `values` names two words.
  a.*pair = FilePair{std::string(values[0]), std::string(values[1])};
  return {};
}

/// The file an output of the run is written to; the last one given counts.
template <std::optional<std::string> RunOutputs::*file>
Refusal TakeOutput(Arguments& a, std::string_view, Values values) {
  // Each later use overwrites the earlier one.
  a.outputs.*file = std::string(values[0]);
  a.adjusted = true;
  return {};
}

Refusal TakeApply(Arguments& a, std::string_view, Values values) {
  // --apply is accepted once only and is refused like a repeated pair.
  if (a.apply) return UsageError{};
  a.apply = std::string(values[0]);
  return {};
}

/// EPSG:NNNN, a code of 1 to 9 digits above zero; the last one given counts.
Refusal TakeTargetCrs(Arguments& a, std::string_view name, Values values) {
  constexpr std::string_view kPrefix = "EPSG:";
  const std::string_view word = values[0];
  // Clamping the position keeps `substr` from throwing on a word shorter than the prefix, such as
  // "EPS", which leaves `digits` empty and the word invalid.
  const std::string_view digits = word.substr(std::min(word.size(), kPrefix.size()));
  // At most 9 digits keeps `stoi` within `int`, since 999999999 is below 2147483647. "EPSG:25832"
  // passes with code 25832, while "EPSG:" and "EPSG:12a" fail.
  const bool valid = word.starts_with(kPrefix) && !digits.empty() && digits.size() <= 9 &&
                     digits.find_first_not_of("0123456789") == std::string_view::npos;
  // `stoi` only sees checked digits, so it cannot throw here.
  const int code = valid ? std::stoi(std::string(digits)) : 0;
  // A zero code such as "EPSG:0000" passes the digit check but is refused here with the same
  // message as a malformed word.
  if (code == 0) return UsageError{texts::BadCrsText(name, word)};
  a.targetEpsg = code;
  return {};
}

Refusal TakeModel(Arguments& a, std::string_view, Values values) {
  const std::optional<Model> model = ParseModel(values[0]);
  // An unknown model name is refused with a message naming the word as given.
  if (!model) return UsageError{texts::UnknownModelText(values[0])};
  a.options.model = *model;
  a.adjusted = true;
  return {};
}

/// PNR[,PNR...], added to the points named before; no name may be empty.
Refusal TakeExclude(Arguments& a, std::string_view name, Values values) {
  std::string_view list = values[0];
  // Splits the list at each comma. For "P1,P2", "P1" is added, the rest becomes "P2", `find` gives
  // npos, and `substr(0, npos)` yields "P2", which is added before the loop ends.
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view id = list.substr(0, comma);
    // An empty name is refused, whether it comes from an empty value, a leading comma, a trailing
    // comma or a doubled comma ("P1,,P2").
    if (id.empty()) return UsageError{texts::MissingValueText(name)};
    // Names are appended to those from earlier uses; duplicates are kept.
    a.options.exclude.emplace_back(id);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  a.adjusted = true;
  return {};
}

Refusal TakeSigma0(Arguments& a, std::string_view, Values values) {
  // The command line always reads the decimal point as '.'.
  a.options.sigma0 = ParseSigma0(values[0], DecimalMark::Point);
  if (!a.options.sigma0) return UsageError{texts::BadSigma0Text(values[0])};
  a.adjusted = true;
  return {};
}

/// A global a-priori deviation of one system's coordinates, read as
/// --sigma0 is; the last one given counts.
template <std::optional<double> DeviationOptions::*sigma>
Refusal TakeDeviation(Arguments& a, std::string_view name, Values values) {
  // Reads the value as --sigma0 does but stores it in the member chosen by the template argument.
  // A value that does not parse leaves that member empty and is refused below.
  a.options.deviations.*sigma = ParseSigma0(values[0], DecimalMark::Point);
  if (!(a.options.deviations.*sigma)) return UsageError{texts::BadSigmaText(name, values[0])};
  a.adjusted = true;
  return {};
}

/// The file of the per-point deviations; the last one given counts.
Refusal TakeDeviationFile(Arguments& a, std::string_view, Values values) {
  a.options.deviations.file = std::string(values[0]);
  a.adjusted = true;
  return {};
}

Refusal TakeDeviationColumns(Arguments& a, std::string_view, Values) {
  // The chained assignment sets both `columns` and `adjusted`.
  a.options.deviations.columns = a.adjusted = true;
  return {};
}

/// huber or danish; the last one given counts.
Refusal TakeRobust(Arguments& a, std::string_view, Values values) {
  // Names are matched exactly, so case matters: "Huber" is refused.
  static constexpr std::pair<std::string_view, RobustKind> kKinds[] = {
      {"huber", RobustKind::Huber}, {"danish", RobustKind::Danish}};
  const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [&values](const auto& k) { return k.first == values[0]; });
  if (kind == std::end(kKinds)) return UsageError{texts::UnknownRobustText(values[0])};
  a.options.robust = kind->second;
  a.adjusted = true;
  return {};
}

// The order here is the order of the usage list. The number of words in `values` is how many
// following words the parser consumes. `within` limits an option to command lines that also give
// one of the named options. --version has no help of its own because --help's text covers it.
constexpr Option kOptions[] = {
    {.name = "--obj",
     .values = "OBJ-DATEI ZIELDATEI",
     .help = "transformiert danach das Wavefront-OBJ-Modell",
     .take = TakePair<&Arguments::obj>},
    {.name = "--shorten",
     .within = {"--obj", "--ply"},
     .help = "Koordinaten kürzen (X und Y ohne volle 10000)",
     .take = TakeFlag<&Arguments::shorten>},
    {.name = "--points",
     .values = "PUNKTDATEI ZIELDATEI",
     .help = "transformiert eine Punktdatei (PNR NIV X Y Z ...)",
     .take = TakePair<&Arguments::points>},
    {.name = "--xyz",
     .values = "PUNKTWOLKE ZIELDATEI",
     .help = "transformiert eine ASCII-Punktwolke (.xyz, .txt, .pts, .csv:\n"
             "X Y Z und weitere Felder, getrennt durch Leerzeichen, Tabulatoren,\n"
             "Kommas oder Semikolons)",
     .take = TakePair<&Arguments::xyz>},
    {.name = "--las",
     .values = "LAS-DATEI ZIELDATEI",
     .help = "transformiert eine LAS-Datei (1.0 bis 1.4, Punktformat 0 bis 10,\n"
             "unkomprimiert); ohne --target-crs ohne Koordinatensystem",
     .take = TakePair<&Arguments::las>},
    {.name = "--target-crs",
     .values = "EPSG:NNNN",
     .within = {"--las"},
     .help = "das Koordinatensystem des Zielsystems in die LAS-Datei schreiben",
     .take = TakeTargetCrs},
    {.name = "--ply",
     .values = "PLY-DATEI ZIELDATEI",
     .help = "transformiert eine PLY-Datei (ascii oder binär): x, y, z und Normalen",
     .take = TakePair<&Arguments::ply>},
    {.name = "--double",
     .within = {"--ply"},
     .help = "x, y, z der PLY-Datei als double schreiben",
     .take = TakeFlag<&Arguments::plyDouble>},
    {.name = "--apply",
     .values = "ERGEBNIS.json",
     .help = "die Transformation eines früheren Laufs (--json) anwenden",
     .take = TakeApply},
    {.name = "--model",
     .values = "MODELL",
     .help = "similarity7 (Voreinstellung, 7 Parameter), rigid6 (Maßstab 1)\n"
             "oder horizontal5 (Lage mit Drehung um die Lotrichtung, Höhe verschoben)",
     .take = TakeModel},
    {.name = "--exclude",
     .values = "PNR[,PNR...]",
     .help = "diese Passpunkte nicht schätzen, nur als Kontrollpunkte prüfen\n"
             "(auch mehrfach)",
     .take = TakeExclude},
    {.name = "--snooping",
     .help = "Datensnooping: den Punkt mit der größten Testgröße über dem\n"
             "kritischen Wert ausschließen und neu schätzen",
     .take = TakeAdjustmentFlag<&AdjustmentOptions::snooping>},
    {.name = "--sigma0",
     .values = "METER",
     .help = "Standardabweichung a priori einer Koordinate (w-Test, Globaltest);\n"
             "ohne sie gilt m0 (Tau-Test)",
     .take = TakeSigma0},
    {.name = "--sigma-start",
     .values = "METER",
     .help = "Standardabweichung a priori der Koordinaten des Startsystems\n"
             "(für Punkte ohne eigene); ohne jede Angabe ist es fehlerfrei",
     .take = TakeDeviation<&DeviationOptions::start>},
    {.name = "--sigma-target",
     .values = "METER",
     .help = "Standardabweichung a priori der Koordinaten des Zielsystems\n"
             "(für Punkte ohne eigene); jede Standardabweichung a priori macht\n"
             "die Ausgleichung gewichtet",
     .take = TakeDeviation<&DeviationOptions::target>},
    {.name = "--sigmas",
     .values = "DATEI",
     .help = "Standardabweichungen a priori je Punkt: Zeilen PNR sX sY sZ sX' sY' sZ'\n"
             "(Startsystem, dann Zielsystem, in Metern)",
     .take = TakeDeviationFile},
    {.name = "--sigma-columns",
     .help = "Standardabweichungen a priori je Punkt aus den Spalten 6 bis 8\n"
             "der Punktdateien (PNR NIV X Y Z sX sY sZ)",
     .take = TakeDeviationColumns},
    {.name = "--variance-components",
     .help = "je System eine Varianzkomponente schätzen (mit Standardabweichungen)",
     .take = TakeAdjustmentFlag<&AdjustmentOptions::varianceComponents>},
    {.name = "--robust",
     .values = "VERFAHREN",
     .help = "robuste Schätzung: huber oder danish (Gewichte aus den Testgrößen)",
     .take = TakeRobust},
    {.name = "--statistics",
     .help = "Genauigkeit, Korrelation, Redundanzanteile, Testgrößen und MDB\n"
             "im Protokoll",
     .take = TakeAdjustmentFlag<&AdjustmentOptions::statistics>},
    {.name = "--json",
     .values = "DATEI",
     .help = "das vollständige Ergebnis als JSON",
     .take = TakeOutput<&RunOutputs::json>},
    {.name = "--export-proj",
     .values = "DATEI",
     .help = "die Transformation als PROJ-Zeichenkette (cct, QGIS, GDAL, PDAL)",
     .take = TakeOutput<&RunOutputs::proj>},
    {.name = "--report",
     .values = "DATEI",
     .label = "--report DATEI.html",
     .help = "der Bericht als HTML-Datei (Lageplan, Tabellen, PROJ)",
     .take = TakeOutput<&RunOutputs::report>},
    {.name = "--help",
     .help = "dieser Text;  --version  die Version",
     .answers = true,
     .take = TakeFlag<&Arguments::help>},
    {.name = "--version",
     .answers = true,
     .take = TakeFlag<&Arguments::version>},
};

}  // namespace

// `FindOption` returns pointers into this same array, so `Parse` can compare options by address.
std::span<const Option> OptionTable() { return kOptions; }

// A function-local static, because vectors cannot be constexpr; it is built on the first call. The
// first form is a run with two point files, and the second applies a saved result to one file.
std::span<const Form> FormTable() {
  static const Form forms[] = {
      {.files = {"STARTSYSTEM", "ZIELSYSTEM"},
       .filesHelp = "Punktdateien (Textdatei PNR NIV X Y Z)",
       .optional = {"--obj", "--model", "--exclude", "--snooping", "--sigma0", "--sigma-start",
                    "--sigma-target", "--sigmas", "--sigma-columns", "--variance-components",
                    "--robust", "--statistics", "--json", "--report", "--export-proj", "--points",
                    "--xyz", "--las", "--ply"}},
      // A saved result carries exactly one file, and has no run to adjust.
      {.required = {"--apply"}, .oneOf = {"--obj", "--points", "--xyz", "--las", "--ply"}},
  };
  // The order matters: `Parse` takes the first form that fits.
  return forms;
}

// Unused `within` slots are empty, so `host` should not be empty, or every option with a free slot
// would match.
bool BelongsTo(const Option& option, std::string_view host) {
  return std::find(option.within.begin(), option.within.end(), host) != option.within.end();
}

// A linear, exact and case-sensitive search; an abbreviation such as "--mod" finds nothing.
const Option* FindOption(std::string_view word) {
  const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                  [word](const Option& o) { return o.name == word; });
  // The pointer refers into the static table and stays valid for the whole program.
  return found == std::end(kOptions) ? nullptr : &*found;
}

std::size_t ValueCount(const Option& option) {
  // An option without values consumes no words.
  if (option.values.empty()) return 0;
  // Values are counted as blanks plus one, so "OBJ-DATEI ZIELDATEI" gives 2 and "MODELL" gives 1.
  // The value words must therefore be separated by single blanks.
  return static_cast<std::size_t>(std::count(option.values.begin(), option.values.end(), ' ')) + 1;
}

}  // namespace orthavion::batch
