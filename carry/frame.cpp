#include "carry/frame.h"

#include <filesystem>
#include <memory>

#include "base/decimalseparator.h"
#include "base/error.h"
#include "base/fpcheck.h"
#include "base/texts.h"
#include "carry/countlines.h"
#include "text/fileerror.h"

namespace orthavion {

namespace {

/// Where a file command stands, for the second line of its error; an
/// output refused because it names the input says so itself.
enum class Stage { Reading, Creating, Refused, Carrying, Saving };

/// `e`'s text with a second line naming the file (or the record) it
/// concerns; an empty name (an empty field) is named by the file's `role`.
Error Naming(const Error& e, const std::string& fileName, std::string_view role,
             const std::string& concern) {
  if (fileName.empty()) return ConcerningFile(e, fileName, role);
  return Error(texts::Joined({e.what(), "\n", concern}));
}

}  // namespace

void CarryFile(const std::string& inFile, const std::string& outFile, const CommandView& view,
               const RecordCount& count, bool sequential, const CarryStep& carry) {
  ClearFpErrors();
  const CommandView window = KeepingFpFlags(view);
  const auto status = [&window](const std::string& text) {
    if (window.status) window.status(text);
  };

  status(std::string(texts::kStatusFileSize));
  // Opened once: a pipe can be read only once, and a file counted by one
  // name and read by another might not be the same.
  const int fd = TryOpenForReading(inFile);
  if (fd < 0) NamingFile(inFile, texts::kRoleCarriedInput, [&] { RaiseCannotOpen(inFile, -fd); });
  std::unique_ptr<TextFileReader> lines;
  std::unique_ptr<BlockReader> blocks;
  if (sequential) {
    lines = std::make_unique<TextFileReader>(fd);
  } else {
    blocks = std::make_unique<BlockReader>(fd);
  }

  ReplacingFile out;
  RecordTally carried;
  bool fixedRecords = false;
  Stage stage = Stage::Reading;
  try {
    // A pipe is carried as it comes, its records counted on the way.
    const bool counted = IsRegularFile(fd);
    const std::int64_t n = counted ? count(fd) : 0;
    status(counted ? texts::RecordsPleaseWaitText(n) : std::string(texts::kStatusStream));
    ThrottledProgress progress(window.progress, n);

    stage = Stage::Creating;
    // Replacing the input by the output would destroy it, whichever name or
    // link the output is given.
    std::error_code ec;
    if (std::filesystem::equivalent(inFile, outFile, ec)) {
      stage = Stage::Refused;
      throw Error(texts::Joined({texts::kAccessDenied, "\n",
                                 texts::OutputIsInputText(QuotedFileNameText(inFile))}));
    }
    if (const int err = out.Create(outFile)) RaiseIoError(err);

    stage = Stage::Carrying;
    OpenedFiles files{lines.get(), blocks.get(), out, progress, window, carried, fixedRecords};
    const std::string done = carry(files);
    stage = Stage::Saving;
    if (const int err = out.Finish()) RaiseIoError(err);
    if (const int err = out.Replace()) RaiseIoError(err);
    status(done);
  } catch (const Error& e) {
    if (stage == Stage::Refused) throw;
    const bool readFailed = (blocks && blocks->Failed()) || (lines && lines->Failed());
    const bool outputFault = !readFailed && (stage == Stage::Creating || stage == Stage::Saving || out.Failed());
    if (outputFault)
      throw Naming(e, outFile, texts::kRoleCarriedOutput,
                   texts::ConcernsFileText(QuotedFileNameText(outFile)));
    // Before the first record: the input's header, or the input as a whole.
    if (stage == Stage::Reading || readFailed || carried.records == 0)
      throw Naming(e, inFile, texts::kRoleCarriedInput,
                   texts::ConcernsFileText(QuotedFileNameText(inFile)));
    throw Naming(e, inFile, texts::kRoleCarriedInput,
                 fixedRecords ? texts::ConcernsRecordText(carried.records, QuotedFileNameText(inFile))
                              : texts::ConcernsLineText(carried.records, QuotedFileNameText(inFile)));
  }
}

RecordTally CarryRecords(OpenedFiles& files, RecordFormat& format, const PipelineShape& shape) {
  const RecordLayout layout = format.Begin(*files.blocks, files.out);
  files.fixedRecords = layout.recordBytes != 0 || layout.linesAsTheyAre;
  RecordTally& total = files.carried;
  RunRecordPipeline(*files.blocks, files.out, layout, format.Rule(), shape,
                    [&files, &total](const RecordTally& tally) {
                      files.progress.Advance(tally.records);
                      total.Merge(tally);
                      if (total.separator != 0) SetDecimalSeparator(total.separator);
                    });
  format.End(total, files.out);
  return total;
}

void CarryLines(const std::string& inFile, const std::string& outFile, const CommandView& view,
                const RecordRule& rule, const PipelineShape& shape,
                DoneText doneText) {
  CarryFile(inFile, outFile, view, CountOpenLines, false, [&](OpenedFiles& files) {
    LineFormat format(rule);
    return doneText(CarryRecords(files, format, shape));
  });
}

}  // namespace orthavion
