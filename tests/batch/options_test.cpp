// The batch program's command line read by its option table: options
// anywhere, values whatever they look like, file words, the last value or
// every value, the answering options, the forms of a run and of --apply,
// and the usage errors with their messages; the usage text written from the
// same table, and the program printing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batchtexts.h"
#include "batch/parse.h"
#include "batch/usage.h"
#include "statistics/statisticstexts.h"
#include "support/batchrun.h"
#include "support/casename.h"
#include "support/testdir.h"
#include "transformation/model.h"

namespace orthavion::batch {
namespace {

/// What `a` holds beyond an empty command line, in a fixed order.
std::string Described(const Arguments& a) {
  // Items are joined by single blanks; add puts a blank only before the second and later ones.
  std::string d;
  const auto add = [&d](const std::string& item) { d += (d.empty() ? "" : " ") + item; };
  // Either file being set prints both, an empty one as nothing beside the bar.
  if (!a.start.empty() || !a.target.empty()) add("files=" + a.start + "|" + a.target);
  if (a.apply) add("apply=" + *a.apply);
  // The five carried-file options are walked in this fixed order through pointers to their
  // optional members. The description's order is therefore not the command line's: "--xyz e f
  // --obj a b" shows obj before xyz.
  for (const auto& [name, pair] : {std::pair{"obj", &a.obj}, {"points", &a.points}, {"xyz", &a.xyz},
                                   {"las", &a.las}, {"ply", &a.ply}})
    if (*pair) add(std::string(name) + "=" + (*pair)->in + "|" + (*pair)->out);
  // Only the code number is kept, so "EPSG:0025832" shows as 25832.
  if (a.targetEpsg) add("target-crs=" + std::to_string(*a.targetEpsg));
  if (a.plyDouble) add("double");
  if (a.shorten) add("shorten");
  if (a.help) add("help");
  if (a.version) add("version");
  // In the expected texts below it appears on every run with an estimation or output option, but
  // not on a plain run or one that only carries files or shortens.
  if (a.adjusted) add("adjusted");
  // Similarity7 is the default and so left out; any other model shows by its ModelName, e.g.
  // rigid6.
  if (a.options.model != Model::Similarity7) add("model=" + std::string(ModelName(a.options.model)));
  // Exclusions show in the order given, joined by commas, duplicates kept.
  if (!a.options.exclude.empty()) {
    std::string ids;
    for (const std::string& id : a.options.exclude) ids += (ids.empty() ? "" : ",") + id;
    add("exclude=" + ids);
  }
  if (a.options.snooping) add("snooping");
  if (a.options.statistics) add("statistics");
  // std::to_string writes six decimals, so 0.5 shows as 0.500000 and 5e-3 as 0.005000.
  if (a.options.sigma0) add("sigma0=" + std::to_string(*a.options.sigma0));
  const DeviationOptions& deviations = a.options.deviations;
  if (deviations.start) add("sigma-start=" + std::to_string(*deviations.start));
  if (deviations.target) add("sigma-target=" + std::to_string(*deviations.target));
  if (deviations.file) add("sigmas=" + *deviations.file);
  if (deviations.columns) add("sigma-columns");
  if (a.options.varianceComponents) add("variance-components");
  // There are two robust kinds here; anything not Huber is shown as danish.
  if (a.options.robust) add(*a.options.robust == RobustKind::Huber ? "robust=huber" : "robust=danish");
  if (a.outputs.json) add("json=" + *a.outputs.json);
  if (a.outputs.report) add("report=" + *a.outputs.report);
  if (a.outputs.proj) add("proj=" + *a.outputs.proj);
  return d;
}

// A command line Parse must accept, and the description its Arguments must give.
struct AcceptedCase {
  const char* name;
  std::vector<std::string_view> words;
  std::string described;
};

// Options stand anywhere among the file words, and an option takes its value whatever it looks
// like. Single-valued options keep their last value, while --exclude lists add up. --help and
// --version drop the file words but keep --apply's value, so "s --help" is described as help
// alone.
const AcceptedCase kAccepted[] = {
    {"a plain run", {"s", "t"}, "files=s|t"},
    {"options before between and after the files",
     {"--statistics", "s", "--model", "rigid6", "t", "--json", "r.json"},
     "files=s|t adjusted model=rigid6 statistics json=r.json"},
    {"a value that looks like an option", {"s", "t", "--json", "--statistics"},
     "files=s|t adjusted json=--statistics"},
    {"a value taken before the second file", {"s", "--report", "t", "u"},
     "files=s|u adjusted report=t"},
    {"dashes are file words", {"--", "-"}, "files=--|-"},
    {"a file that begins with dashes by its path", {"./--foo", "t"}, "files=./--foo|t"},
    {"the last model sigma0 and output count",
     {"s", "t", "--model", "rigid6", "--model", "horizontal5", "--sigma0", "1", "--sigma0", "0.5",
      "--export-proj", "a", "--export-proj", "b"},
     "files=s|t adjusted model=horizontal5 sigma0=0.500000 proj=b"},
    {"exclusions add up", {"s", "t", "--exclude", "101,102", "--exclude", "103"},
     "files=s|t adjusted exclude=101,102,103"},
    {"a point named twice is the run's to refuse", {"s", "t", "--exclude", "1", "--exclude", "1"},
     "files=s|t adjusted exclude=1,1"},
    {"flags given twice", {"s", "t", "--snooping", "--snooping"}, "files=s|t adjusted snooping"},
    {"shorten before its model", {"s", "t", "--shorten", "--obj", "m.obj", "o.obj"},
     "files=s|t obj=m.obj|o.obj shorten"},
    {"every carried file after a run",
     {"s", "t", "--xyz", "e", "f", "--obj", "a", "b", "--points", "c", "d"},
     "files=s|t obj=a|b points=c|d xyz=e|f"},
    {"apply carries one file", {"--xyz", "a", "b", "--apply", "r.json"}, "apply=r.json xyz=a|b"},
    {"apply carries a shortened model", {"--apply", "r.json", "--obj", "a", "b", "--shorten"},
     "apply=r.json obj=a|b shorten"},
    {"scans after a run", {"s", "t", "--ply", "c", "d", "--las", "a", "b", "--target-crs", "EPSG:25832"},
     "files=s|t las=a|b ply=c|d target-crs=25832"},
    {"apply carries a LAS file into a named system",
     {"--target-crs", "EPSG:4647", "--apply", "r", "--las", "a", "b", "--target-crs", "EPSG:0025832"},
     "apply=r las=a|b target-crs=25832"},
    {"apply carries a shortened PLY file in doubles",
     {"--apply", "r", "--ply", "a", "b", "--shorten", "--double"}, "apply=r ply=a|b double shorten"},
    {"global deviations of both systems", {"s", "t", "--sigma-start", "0.02", "--sigma-target", "5e-3"},
     "files=s|t adjusted sigma-start=0.020000 sigma-target=0.005000"},
    {"the last global deviation counts",
     {"s", "t", "--sigma-target", "1", "--sigma-target", "0.25"}, "files=s|t adjusted sigma-target=0.250000"},
    {"a deviation file with a global start value and components",
     {"--sigmas", "sig.txt", "s", "t", "--sigma-start", "0.01", "--variance-components"},
     "files=s|t adjusted sigma-start=0.010000 sigmas=sig.txt variance-components"},
    {"the columns with a robust estimate", {"s", "t", "--sigma-columns", "--robust", "huber"},
     "files=s|t adjusted sigma-columns robust=huber"},
    {"the last robust kind counts",
     {"s", "t", "--sigmas", "f", "--robust", "huber", "--robust", "danish"},
     "files=s|t adjusted sigmas=f robust=danish"},
    {"columns and a global target value", {"s", "t", "--sigma-columns", "--sigma-target", "0.003"},
     "files=s|t adjusted sigma-target=0.003000 sigma-columns"},
    {"help answers whatever the files", {"s", "--help"}, "help"},
    {"version after three files", {"a", "b", "c", "--version"}, "version"},
    {"help with a form that does not fit", {"--help", "--apply", "r.json"}, "apply=r.json help"},
    {"help and version", {"--version", "--help"}, "help version"},
};

// Every accepted case runs through Parse and Described.
class AcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTest, ReadsTheCommandLine) {
  const AcceptedCase& c = GetParam();
  const std::variant<Arguments, UsageError> parsed = Parse(c.words);
  const UsageError* e = std::get_if<UsageError>(&parsed);
  // gtest streams the message only on failure, when e is non-null, so e->message is never read
  // through a null pointer.
  ASSERT_EQ(e, nullptr) << e->message;
  EXPECT_EQ(Described(std::get<Arguments>(parsed)), c.described);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, AcceptedTest, ::testing::ValuesIn(kAccepted),
                         testsupport::CaseName());

// A command line Parse must refuse, and the message its UsageError must carry.
struct RejectedCase {
  const char* name;
  std::vector<std::string_view> words;
  std::string message;  ///< empty: the usage alone
};

// Errors about a value carry their text from texts. Form errors carry an empty message: wrong file
// counts, a file option given twice, an option lacking the one it needs, --apply mixed with a run.
// Of two errors the first in word order counts, and a bad value counts even beside --help.
const RejectedCase kRejected[] = {
    {"no words", {}, ""},
    {"an unknown option before the files", {"--bogus", "ziel.txt"},
     texts::UnknownOptionText("--bogus")},
    {"name=value is no option", {"s", "--model=rigid6"}, texts::UnknownOptionText("--model=rigid6")},
    {"names are case-sensitive", {"s", "t", "--MODEL"}, texts::UnknownOptionText("--MODEL")},
    {"one file", {"s"}, ""},
    {"three files", {"s", "t", "u"}, ""},
    {"an empty name in the list", {"s", "t", "--exclude", "101,,102"},
     texts::MissingValueText("--exclude")},
    {"a comma at the end", {"s", "t", "--exclude", "101,"}, texts::MissingValueText("--exclude")},
    {"an empty list", {"s", "t", "--exclude", ""}, texts::MissingValueText("--exclude")},
    {"a model by another spelling", {"s", "t", "--model", "Rigid6"},
     texts::UnknownModelText("Rigid6")},
    {"sigma0 with a decimal comma", {"s", "t", "--sigma0", "0,01"}, texts::BadSigma0Text("0,01")},
    {"sigma0 zero", {"s", "t", "--sigma0", "0"}, texts::BadSigma0Text("0")},
    {"an error before help", {"--model", "x", "--help"}, texts::UnknownModelText("x")},
    {"an error after help", {"--help", "--sigma0", "-1"}, texts::BadSigma0Text("-1")},
    {"the first error counts", {"s", "t", "--sigma0", "abc", "--model", "x"},
     texts::BadSigma0Text("abc")},
    {"a model given twice", {"s", "t", "--obj", "a", "b", "--obj", "c", "d"}, ""},
    {"a point cloud given twice", {"s", "t", "--xyz", "a", "b", "--xyz", "c", "d"}, ""},
    {"apply given twice", {"--apply", "r", "--apply", "r", "--obj", "a", "b"}, ""},
    {"shorten without a model", {"s", "t", "--shorten"}, ""},
    {"shorten with a point file", {"--apply", "r", "--points", "a", "b", "--shorten"}, ""},
    {"apply with nothing to carry", {"--apply", "r"}, ""},
    {"a LAS file given twice", {"s", "t", "--las", "a", "b", "--las", "c", "d"}, ""},
    {"target system without a LAS file", {"s", "t", "--ply", "a", "b", "--target-crs", "EPSG:1"}, ""},
    {"double without a PLY file", {"--apply", "r", "--las", "a", "b", "--double"}, ""},
    {"shorten with a LAS file", {"--apply", "r", "--las", "a", "b", "--shorten"}, ""},
    {"apply with a LAS and a PLY file", {"--apply", "r", "--las", "a", "b", "--ply", "c", "d"}, ""},
    {"a target system without its register", {"s", "t", "--las", "a", "b", "--target-crs", "25832"},
     texts::BadCrsText("--target-crs", "25832")},
    {"a target system of another register", {"s", "t", "--las", "a", "b", "--target-crs", "ESRI:102329"},
     texts::BadCrsText("--target-crs", "ESRI:102329")},
    {"a target system code zero", {"s", "t", "--las", "a", "b", "--target-crs", "EPSG:000"},
     texts::BadCrsText("--target-crs", "EPSG:000")},
    {"a target system code too long", {"s", "t", "--las", "a", "b", "--target-crs", "EPSG:1234567890"},
     texts::BadCrsText("--target-crs", "EPSG:1234567890")},
    {"apply with two files to carry", {"--apply", "r", "--obj", "a", "b", "--xyz", "c", "d"}, ""},
    {"apply and a run", {"s", "t", "--apply", "r", "--obj", "a", "b"}, ""},
    {"apply and a file word", {"s", "--apply", "r", "--obj", "a", "b"}, ""},
    {"apply and statistics", {"--apply", "r", "--obj", "a", "b", "--statistics"}, ""},
    {"apply and an output", {"--apply", "r", "--obj", "a", "b", "--json", "x"}, ""},
    {"a start deviation with a decimal comma", {"s", "t", "--sigma-start", "0,01"},
     texts::BadSigmaText("--sigma-start", "0,01")},
    {"a target deviation zero", {"s", "t", "--sigma-target", "0"},
     texts::BadSigmaText("--sigma-target", "0")},
    {"a negative target deviation", {"s", "t", "--sigma-target", "-0.01"},
     texts::BadSigmaText("--sigma-target", "-0.01")},
    {"a start deviation zero", {"s", "t", "--sigma-start", "0"},
     texts::BadSigmaText("--sigma-start", "0")},
    {"sigma0 with a start deviation", {"s", "t", "--sigma0", "0.01", "--sigma-start", "0.01"},
     texts::ExclusiveOptionsText("--sigma0", "--sigma-start")},
    {"sigma0 with a target deviation", {"s", "t", "--sigma-target", "0.01", "--sigma0", "0.01"},
     texts::ExclusiveOptionsText("--sigma0", "--sigma-target")},
    {"sigma0 with a deviation file", {"s", "t", "--sigma0", "0.01", "--sigmas", "f"},
     texts::ExclusiveOptionsText("--sigma0", "--sigmas")},
    {"sigma0 with the columns", {"s", "t", "--sigma-columns", "--sigma0", "0.01"},
     texts::ExclusiveOptionsText("--sigma0", "--sigma-columns")},
    {"a deviation file and the columns", {"s", "t", "--sigmas", "f", "--sigma-columns"},
     texts::ExclusiveOptionsText("--sigmas", "--sigma-columns")},
    {"variance components alone", {"s", "t", "--variance-components"},
     "--variance-components braucht Standardabweichungen a priori (--sigma-start, "
     "--sigma-target, --sigmas oder --sigma-columns)"},
    {"variance components with sigma0 only", {"s", "t", "--sigma0", "0.01", "--variance-components"},
     "--variance-components braucht Standardabweichungen a priori (--sigma-start, "
     "--sigma-target, --sigmas oder --sigma-columns)"},
    {"an unknown robust kind", {"s", "t", "--sigmas", "f", "--robust", "tukey"},
     texts::UnknownRobustText("tukey")},
    {"a robust kind by another spelling", {"s", "t", "--sigmas", "f", "--robust", "Huber"},
     texts::UnknownRobustText("Huber")},
    {"apply and a deviation file", {"--apply", "r", "--obj", "a", "b", "--sigmas", "f"}, ""},
    {"apply and the columns", {"--apply", "r", "--xyz", "a", "b", "--sigma-columns"}, ""},
    {"apply and a robust estimate", {"--apply", "r", "--xyz", "a", "b", "--robust", "huber"}, ""},
};

class RejectedTest : public ::testing::TestWithParam<RejectedCase> {};

// Every rejected case must come back as a UsageError with exactly the case's message.
TEST_P(RejectedTest, IsAUsageErrorNamingTheProblem) {
  const RejectedCase& c = GetParam();
  const std::variant<Arguments, UsageError> parsed = Parse(c.words);
  const UsageError* e = std::get_if<UsageError>(&parsed);
  // On failure the accepted parse is described to show what Parse made of the words; std::get is
  // only evaluated then, when the variant holds Arguments.
  ASSERT_NE(e, nullptr) << Described(std::get<Arguments>(parsed));
  EXPECT_EQ(e->message, c.message);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RejectedTest, ::testing::ValuesIn(kRejected),
                         testsupport::CaseName());

// For each option and each count of values short of what it takes, the line ends early. One-valued
// options name the missing value; options of two values, the file pairs, give the empty message.
// Options without values have count zero and are skipped.
TEST(MissingValueTest, AnOptionOfOneValueNamesItAPairOfFilesShowsTheUsage) {
  for (const Option& option : OptionTable()) {
    const std::size_t count = ValueCount(option);
    for (std::size_t given = 0; given < count; ++given) {
      SCOPED_TRACE(std::string(option.name) + " with " + std::to_string(given) + " values");
      std::vector<std::string_view> words = {"s", "t", option.name};
      // The given values are filled in as "x", so the option's name is always the word that falls
      // short.
      words.resize(words.size() + given, "x");
      const std::variant<Arguments, UsageError> parsed = Parse(words);
      ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
      EXPECT_EQ(std::get<UsageError>(parsed).message,
                count == 1 ? texts::MissingValueText(option.name) : "");
    }
  }
}

// The usage text: every option in the synopsis and in the list, the
// descriptions in one column, the synopsis going on under the words after
// the program's name.
TEST(UsageTest, NamesEveryOptionInTheSynopsisAndDescribesItInTheList) {
  const std::string usage = UsageText();
  // The list starts at the line of the two file words; everything before it, up to and including
  // that newline, is the synopsis.
  const std::size_t list = usage.find("\n  STARTSYSTEM, ZIELSYSTEM  ");
  ASSERT_NE(list, std::string::npos);
  const std::string synopsis = usage.substr(0, list + 1);
  for (const Option& option : OptionTable()) {
    SCOPED_TRACE(option.name);
    // The option as the synopsis writes it: its name, then a blank and its value placeholders if
    // it has any.
    const std::string shown = std::string(option.name) +
                              (option.values.empty() ? "" : " " + std::string(option.values));
    EXPECT_NE(synopsis.find(shown), std::string::npos);
    // Only options with help text are listed. Each is found by its own label, or by its synopsis
    // form when it has none, after two leading blanks and before two trailing ones.
    if (!option.help.empty()) {
      const std::string label = option.label.empty() ? shown : std::string(option.label);
      EXPECT_NE(usage.find("\n  " + label + "  "), std::string::npos);
    }
  }
  // The second form of the call stands on its own synopsis line.
  EXPECT_NE(synopsis.find("\n       orthavion-batch --help | --version\n"), std::string::npos);
  EXPECT_TRUE(usage.starts_with("Aufruf: orthavion-batch STARTSYSTEM ZIELSYSTEM [--obj"));
  // The closing line is the usage's last, which the column check below relies on to stop.
  EXPECT_TRUE(usage.ends_with("\n" + std::string(texts::kUsageClosing) + "\n"));
}

TEST(UsageTest, DescriptionsStandInOneColumnAndTheSynopsisUnderTheWords) {
  const std::string usage = UsageText();
  // list points just past the newline, at the first label line.
  const std::size_t list = usage.find("\n  STARTSYSTEM") + 1;
  // The description column is the width of the first label line, "  STARTSYSTEM, ZIELSYSTEM  ": 2
  // + 12 + 1 + 10 + 2 = 27.
  const std::size_t column = std::string("  STARTSYSTEM, ZIELSYSTEM  ").size();
  std::size_t lines = 0;
  // at moves to the character after each newline, so line is one line without its break; the walk
  // ends at the closing line.
  for (std::size_t at = list; at < usage.size(); at = usage.find('\n', at) + 1) {
    const std::string line = usage.substr(at, usage.find('\n', at) - at);
    if (line == texts::kUsageClosing) break;
    ++lines;
    SCOPED_TRACE(line);
    // Labels start after exactly two blanks, so three or more mark a description's continuation.
    if (line.starts_with("   ")) {
      // A description's next line, in the column.
      EXPECT_EQ(line.find_first_not_of(' '), column);
    } else {
      // A label and two blanks, then the description in the column unless
      // the label is wider.
      const std::size_t gap = line.find("  ", 2);
      ASSERT_NE(gap, std::string::npos);
      EXPECT_EQ(line.find_first_not_of(' ', gap), std::max(gap + 2, column));
    }
  }
  // The list must have more lines than the table has options, so the checks above cannot pass on a
  // near-empty list.
  EXPECT_GT(lines, OptionTable().size());
  // A synopsis line that goes on is indented by the width of "       orthavion-batch " and then
  // starts with a non-blank.
  const std::string goesOn(std::string("       orthavion-batch ").size(), ' ');
  for (std::size_t at = 0; at < list; at = usage.find('\n', at) + 1) {
    const std::string line = usage.substr(at, usage.find('\n', at) - at);
    SCOPED_TRACE(line);
    EXPECT_TRUE(line.starts_with("Aufruf: orthavion-batch ") ||
                line.starts_with("       orthavion-batch ") ||
                (line.starts_with(goesOn) && line[goesOn.size()] != ' '));
  }
}

// --help prints the usage on standard output and exits with 0. A usage error prints it on standard
// error and exits with 2, after the named problem and a newline when there is one; "0,5" is
// refused because sigma0 takes a decimal point.
TEST(UsageTest, TheProgramPrintsItForHelpAndAfterAUsageError) {
  testsupport::TestDir dir;
  const testsupport::BatchResult help = testsupport::RunBatch(dir, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, UsageText());
  EXPECT_EQ(help.err, "");
  const testsupport::BatchResult alone = testsupport::RunBatch(dir, "one");
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_EQ(alone.out, "");
  EXPECT_EQ(alone.err, UsageText());
  const testsupport::BatchResult named = testsupport::RunBatch(dir, "a b --sigma0 0,5");
  EXPECT_EQ(named.exitCode, 2);
  EXPECT_EQ(named.err, texts::BadSigma0Text("0,5") + "\n" + UsageText());
}

}  // namespace
}  // namespace orthavion::batch
