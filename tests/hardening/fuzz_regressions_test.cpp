// The fuzz targets' seed inputs and the inputs with which they found faults,
// run through the same property checks as in the fuzz targets (fuzz/*check.h),
// each with the outcome it must have. Every file of fuzz/corpus/ is listed
// here, so that an input added there gets its outcome stated as well.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimalseparator.h"
#include "fuzz/lascheck.h"
#include "fuzz/objcheck.h"
#include "fuzz/plycheck.h"
#include "fuzz/optionscheck.h"
#include "fuzz/resultcheck.h"
#include "fuzz/runcheck.h"
#include "fuzz/tokenizercheck.h"
#include "support/errortext.h"
#include "support/testdir.h"
#include "text/numformat.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TestDir;

const fs::path kCorpus = ORTHAVION_SOURCE_DIR "/fuzz/corpus";

/// A seed input and the text of the error it ends its command with ("" for
/// none).
struct Seed {
  const char* file;  ///< under fuzz/corpus/
  const char* error;
};

// The tokenizer's commands are those that read the record.
const Seed kTokenizerSeeds[] = {
    {"tokenizer/point-record", ""}, {"tokenizer/integers", ""},
    {"tokenizer/reals", ""},        {"tokenizer/range", "Gleitkommaüberlauf"},  // '1e400'
    {"tokenizer/bytes", ""},
};

const Seed kRunSeeds[] = {
    {"run/examples", ""},
    {"run/comma-crlf", ""},  // decimal commas, CR LF, text after 0x1A
    // Found by fuzz_run: an eigenvalue of about 1e-11 written with %12.6f
    // formed a pointer before the formatter's digit buffer. (Its record "N2"
    // once stood alone on its line and read as "N2 0 0 0 0"; the fields are
    // written out since a line must hold all five.)
    {"run/new-points", ""},
    {"run/tabs-blank-lines", ""},  // the examples with tabs and blank lines
    {"run/bad-line", "Zeile 3 in „<folder>/Zielsystem.txt“: „5626O39.895“ ist keine Zahl"},
    // Found by fuzz_run: the NUL byte of the field cut the error's text short.
    {"run/nul-in-field", "Zeile 1 in „<folder>/Startsystem.txt“: „1\uFFFD/“ ist keine Zahl"},
    {"run/overflow", "Gleitkommaüberlauf"},
    {"run/two-points", "Ungültige Gleitkommaoperation\n2 Passpunkte, mindestens 3 nötig"},
    {"run/same-file", "Ungültige Gleitkommaoperation"},  // an exact fit: 0/0
};

const Seed kObjSeeds[] = {
    {"obj/cube.obj", ""},  {"obj/crlf-comma.obj", ""},  {"obj/overflow.obj", "Gleitkommaüberlauf"},
    {"obj/empty.obj", ""}, {"obj/no-final-lf.obj", ""},
};

// LAS and PLY files: the samples, synthetic files of every part, and
// files that are refused.
const Seed kLasSeeds[] = {
    {"las/1.0-format0.las", ""},
    {"las/1.2-format3.las", ""},
    {"las/1.3-format5-waves.las", ""},
    {"las/1.4-format10-evlrs.las", ""},
    {"las/compressed.laz", "Komprimierte LAS-Datei (LAZ) wird nicht unterstützt: bitte zuerst entpacken"},
    {"las/count-lies.las", "Die Datei enthält nur 6 der angegebenen 60 Punkte"},
};

const Seed kPlySeeds[] = {
    {"ply/mesh-ascii.ply", ""},
    {"ply/ascii-crlf.ply", ""},
    {"ply/little-endian.ply", ""},
    {"ply/big-endian-faces.ply", ""},
    {"ply/normals-colours.ply", ""},
    {"ply/faces-cut.ply", "Die Datei endet nach 0 der angegebenen 2 Datensätze des Elements „face“"},
    // Found by fuzz_ply (in the check's reading): a CR inside a header line
    // is part of a word; only blanks and tabs separate words.
    {"ply/cr-in-name.ply", ""},
    // Found by fuzz_ply: the NUL bytes of a field that is no number ended
    // the error's text in the field.
    {"ply/nul-in-field.ply",
     "„-0.00902114\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"
     "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD…“ ist keine Zahl"},
};

const Seed kResultSeeds[] = {
    {"result/similarity.json", ""},
    {"result/horizontal.json", ""},
    {"result/rigid.json", ""},
    {"result/overflow.json",
     "Ergebnisdatei ungültig: Schlüssel \"target_centroid_m\" enthält keine endliche Zahl"},
    {"result/truncated.json", "Ergebnisdatei ungültig: kein JSON (Byte 151)"},
};

/// A command line of the options target (its words separated by NUL bytes)
/// and how the parser must take it.
struct OptionSeed {
  const char* file;  ///< under fuzz/corpus/
  bool accepted;
  const char* message;  ///< the usage error's ("" for the usage alone)
};

const OptionSeed kOptionSeeds[] = {
    {"options/run", true, ""},
    {"options/run-adjusted", true, ""},
    {"options/run-carrying", true, ""},
    {"options/run-weighted", true, ""},
    {"options/run-weighted-file", true, ""},
    {"options/run-weighted-columns", true, ""},
    {"options/apply", true, ""},
    {"options/version", true, ""},  // three file words, but --version answers
    {"options/dashes", true, ""},   // "--" and "-" are file words
    {"options/value-like-option", true, ""},
    {"options/dictionary", true, ""},  // one-byte words for start.txt ziel.txt --model rigid6
    {"options/apply-two-files", false, ""},
    {"options/shorten-without-model", false, ""},
    {"options/unknown-option", false, "Unbekannte Option: --sigma"},
    {"options/missing-value", false, "Fehlender Wert für --json"},
    {"options/bad-sigma0", false,
     "Ungültiger Wert für --sigma0: 0,01 (eine positive Zahl in Metern)"},
    {"options/bad-model", false,
     "Unbekanntes Modell: Rigid6 (similarity7, rigid6 oder horizontal5)"},
    {"options/weighted-conflicts", false, "--sigma0 und --sigma-target schließen einander aus"},
    {"options/weighted-bad", false, "Unbekanntes robustes Verfahren: bogus (huber oder danish)"},
};

std::string Input(const Seed& seed) { return ReadBytes(kCorpus / seed.file); }

TEST(FuzzRegressionTest, EveryCorpusFileHasAStatedOutcome) {
  std::set<std::string> listed, found;
  for (const std::span<const Seed> seeds :
       {std::span<const Seed>(kTokenizerSeeds), std::span<const Seed>(kRunSeeds),
        std::span<const Seed>(kObjSeeds), std::span<const Seed>(kResultSeeds),
        std::span<const Seed>(kLasSeeds), std::span<const Seed>(kPlySeeds)})
    for (const Seed& s : seeds) listed.insert(s.file);
  for (const OptionSeed& s : kOptionSeeds) listed.insert(s.file);
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus))
    if (entry.is_regular_file()) found.insert(entry.path().lexically_relative(kCorpus).string());
  EXPECT_EQ(found, listed);
}

TEST(FuzzRegressionTest, TokenizerSeedsKeepTheProperties) {
  for (const Seed& seed : kTokenizerSeeds) {
    SCOPED_TRACE(seed.file);
    const std::string record = Input(seed);
    EXPECT_EQ(fuzzcheck::CheckRecord(record), "");
    // Read field by field as real numbers, the record ends with the
    // overflow error or with none.
    std::string_view rest = record;
    const std::string error = testsupport::ErrorText([&] {
      while (!rest.empty()) orthavion::GetFloat(rest);
    });
    EXPECT_EQ(error, seed.error);
  }
}

TEST(FuzzRegressionTest, RunSeedsKeepThePropertiesWithTheirOutcome) {
  TestDir dir;
  for (const Seed& seed : kRunSeeds) {
    SCOPED_TRACE(seed.file);
    const fuzzcheck::Outcome outcome = fuzzcheck::CheckRun(dir.path(), Input(seed));
    EXPECT_EQ(outcome.violation, "");
    std::string error = seed.error;
    if (const std::size_t at = error.find("<folder>"); at != std::string::npos)
      error.replace(at, std::string_view("<folder>").size(), dir.path().string());
    EXPECT_EQ(outcome.error, error);
  }
}

TEST(FuzzRegressionTest, ObjSeedsKeepThePropertiesWithTheirOutcome) {
  TestDir dir;
  const orthavion::RunState state = fuzzcheck::FixedTransformation(dir.path());
  for (const Seed& seed : kObjSeeds) {
    for (const bool shorten : {false, true}) {
      SCOPED_TRACE(std::string(seed.file) + (shorten ? ", shortened" : ""));
      const fuzzcheck::Outcome outcome =
          fuzzcheck::CheckObj(dir.path(), state, Input(seed), shorten);
      EXPECT_EQ(outcome.violation, "");
      EXPECT_EQ(outcome.error, seed.error);
    }
  }
}

TEST(FuzzRegressionTest, LasSeedsKeepThePropertiesWithTheirOutcome) {
  TestDir dir;
  const orthavion::RunState state = fuzzcheck::FixedTransformation(dir.path());
  for (const Seed& seed : kLasSeeds) {
    for (const std::size_t block : {std::size_t{1}, std::size_t{100}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(seed.file) + " in blocks of " + std::to_string(block));
      const fuzzcheck::Outcome outcome = fuzzcheck::CheckLas(dir.path(), state, Input(seed), block);
      EXPECT_EQ(outcome.violation, "");
      EXPECT_EQ(outcome.error, seed.error);
    }
  }
}

TEST(FuzzRegressionTest, PlySeedsKeepThePropertiesWithTheirOutcome) {
  TestDir dir;
  const orthavion::RunState state = fuzzcheck::FixedTransformation(dir.path());
  for (const Seed& seed : kPlySeeds) {
    for (const bool toDouble : {false, true}) {
      SCOPED_TRACE(std::string(seed.file) + (toDouble ? " as double" : ""));
      const fuzzcheck::Outcome outcome = fuzzcheck::CheckPly(dir.path(), state, Input(seed), toDouble, 7);
      EXPECT_EQ(outcome.violation, "");
      EXPECT_EQ(outcome.error, seed.error);
    }
  }
}

// Planted faults the checks must see: a carried file changed in one byte.
TEST(FuzzRegressionTest, TheScanChecksSeeAChangedByte) {
  const std::string las = Input({"las/1.4-format10-evlrs.las", ""});
  const fuzzcheck::detail::LasReading r = fuzzcheck::detail::ReadLas(las);
  ASSERT_EQ(r.problem, "");
  TestDir dir;
  const orthavion::RunState state = fuzzcheck::FixedTransformation(dir.path());
  const std::string in = dir.write("in.las", las), out = dir.file("out.las");
  orthavion::TransformLas(state.TransformationInForce(), in, out, orthavion::CommandView(), std::nullopt);
  std::string carried = ReadBytes(out);
  ASSERT_EQ(fuzzcheck::detail::CheckCarriedLas(las, r, carried, state.TransformationInForce()), "");
  for (const std::size_t at : {std::size_t{4}, r.pointOffset - 1, r.pointOffset + 20, carried.size() - 1}) {
    std::string changed = carried;
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    EXPECT_NE(fuzzcheck::detail::CheckCarriedLas(las, r, changed, state.TransformationInForce()), "") << at;
  }
}

// The same models from a pipe, cut into pieces of one byte, of a few bytes
// and whole.
TEST(FuzzRegressionTest, ObjSeedsFromAPipeGiveWhatTheFileGives) {
  TestDir dir;
  const orthavion::RunState state = fuzzcheck::FixedTransformation(dir.path());
  for (const Seed& seed : kObjSeeds) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(seed.file) + " in pieces of " + std::to_string(piece));
      const std::string input = Input(seed);
      const fuzzcheck::Outcome outcome =
          fuzzcheck::CheckObjPipe(dir.path(), state, input, piece == 7, piece);
      EXPECT_EQ(outcome.violation, "");
      EXPECT_EQ(outcome.error.substr(0, outcome.error.find('\n')), seed.error);
    }
  }
}

// A model larger than a pipe holds at once (64 KiB), so that the writer
// waits for the command to read.
TEST(FuzzRegressionTest, AModelLargerThanAPipeHoldsComesThroughWhole) {
  TestDir dir;
  const orthavion::RunState state = fuzzcheck::FixedTransformation(dir.path());
  const std::string cube = ReadBytes(kCorpus / "obj/cube.obj");
  std::string model;
  while (model.size() < (std::size_t{1} << 18)) model += cube;
  for (const std::size_t piece : {std::size_t{4093}, model.size()}) {
    SCOPED_TRACE(piece);
    const fuzzcheck::Outcome outcome = fuzzcheck::CheckObjPipe(dir.path(), state, model, true, piece);
    EXPECT_EQ(outcome.violation, "");
    EXPECT_EQ(outcome.error, "");
  }
}

TEST(FuzzRegressionTest, OptionSeedsKeepThePropertiesWithTheirOutcome) {
  for (const OptionSeed& seed : kOptionSeeds) {
    SCOPED_TRACE(seed.file);
    const fuzzcheck::OptionsOutcome outcome = fuzzcheck::CheckOptions(ReadBytes(kCorpus / seed.file));
    EXPECT_EQ(outcome.violation, "");
    EXPECT_EQ(outcome.accepted, seed.accepted);
    EXPECT_EQ(outcome.message, seed.message);
  }
}

TEST(FuzzRegressionTest, TheOptionRulesOfTheCheckAreThoseOfTheTable) {
  EXPECT_EQ(fuzzcheck::CheckOptionTable(), "");
}

// The options of the a-priori deviations read alike by the parser and by
// the check's own rules, accepted and refused.
TEST(FuzzRegressionTest, TheDeviationOptionsReadAsTheRulesSay) {
  const struct {
    std::vector<std::string> words;
    bool accepted;
  } rows[] = {
      {{"s", "t", "--sigma-start", "0.01", "--sigma-target", "2e-3", "--variance-components"}, true},
      {{"s", "t", "--sigmas", "f", "--robust", "danish", "--sigma-start", "1"}, true},
      {{"s", "t", "--sigma-columns", "--robust", "huber", "--robust", "danish"}, true},
      {{"s", "t", "--sigma-start", "0,01"}, false},
      {{"s", "t", "--sigma-target", "0"}, false},
      {{"s", "t", "--sigma0", "1", "--sigma-columns"}, false},
      {{"s", "t", "--sigmas", "f", "--sigma-columns"}, false},
      {{"s", "t", "--variance-components", "--robust", "huber"}, false},
      {{"s", "t", "--robust", "tukey"}, false},
      {{"s", "t", "--robust"}, false},
      {{"--apply", "r", "--obj", "a", "b", "--sigmas", "f"}, false},
      {{"s", "--sigmas", "--help"}, false},  // --help is the file's name
      {{"s", "--sigma0", "1", "--sigmas", "f", "--help"}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.words.back());
    const fuzzcheck::OptionsOutcome outcome = fuzzcheck::CheckCommandLine(row.words);
    EXPECT_EQ(outcome.violation, "");
    EXPECT_EQ(outcome.accepted, row.accepted) << outcome.message;
  }
}

// How the options target makes words of its input.
TEST(FuzzRegressionTest, CommandWordsSplitAtNulAndNameTheDictionary) {
  struct Row {
    std::string_view input;
    std::vector<std::string> words;
  };
  using namespace std::string_view_literals;
  const Row rows[] = {
      {""sv, {}},
      {"a"sv, {"a"}},
      {"a\0b"sv, {"a", "b"}},
      {"\0"sv, {"", ""}},
      {"s\0\0t"sv, {"s", "", "t"}},
      {"\x01\0\x08\0\x1F"sv, {"--obj", "--model", "--MODEL"}},
      {"\x01x\0 \0\x7F"sv, {"\x01x", " ", "\x7F"}},  // only a word of one such byte
  };
  for (const Row& row : rows)
    EXPECT_EQ(fuzzcheck::CommandWords(row.input), row.words) << fuzzcheck::Shown(row.input);
}

TEST(FuzzRegressionTest, ResultSeedsKeepThePropertyWithTheirOutcome) {
  for (const Seed& seed : kResultSeeds) {
    SCOPED_TRACE(seed.file);
    const fuzzcheck::Outcome outcome = fuzzcheck::CheckResult(Input(seed));
    EXPECT_EQ(outcome.violation, "");
    EXPECT_EQ(outcome.error, seed.error);
  }
}

// The fault behind run/new-points, on the formatter itself: values whose
// every digit lies beyond the decimals written (found under clang's
// -fsanitize=array-bounds).
TEST(FuzzRegressionTest, FixedNotationOfValuesBelowItsLastDecimal) {
  struct Row {
    const char* format;
    double value;
    const char* text;
  };
  const Row rows[] = {
      {"%12.6f", 1e-11, "    0.000000"},
      {"%12.6f", -1e-17, "    0.000000"},
      {"%10.3f", 4e-4, "     0.000"},
      {"%10.3f", -6e-4, "    -0.001"},  // rounds up into the last decimal
      {"%1.0f", 0.4, "0"},
  };
  orthavion::SetDecimalSeparator('.');
  for (const Row& r : rows) EXPECT_EQ(orthavion::Format(r.format, {r.value}), r.text) << r.value;
}

}  // namespace
