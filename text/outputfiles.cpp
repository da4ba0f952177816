#include "text/outputfiles.h"

#include <memory>

#include "base/error.h"
#include "base/texts.h"
#include "text/fileerror.h"
#include "text/replacingfile.h"
#include "text/temporaryfiles.h"

namespace orthavion {

namespace {

/// "Stream konnte nicht gespeichert werden", naming the file `f`.
Error NotSaved(const OutputFile& f) {
  return ConcerningFile(Error(texts::kStreamNotSaved), f.name, f.role);
}

}  // namespace

void SaveOutputFiles(const std::vector<OutputFile>& files) {
  // ReplacingFile is neither copied nor moved: each one lives where it was
  // made, and its destructor removes its temporary file on any error.
  std::vector<std::unique_ptr<ReplacingFile>> written;
  for (const OutputFile& f : files) {
    auto& file = *written.emplace_back(std::make_unique<ReplacingFile>());
    if (const int err = file.Create(f.name))
      NamingFile(f.name, f.role, [&] { RaiseCannotCreate(f.name, err); });
    int err = 0;
    f.content([&](std::string_view bytes) {
      if (err == 0) err = file.Write(bytes);
    });
    if (err != 0 || file.Finish() != 0) throw NotSaved(f);
  }
  const InterruptsHeld held;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (written[i]->Replace() != 0) throw NotSaved(files[i]);
}

}  // namespace orthavion
