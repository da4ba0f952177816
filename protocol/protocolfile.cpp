/*
 * Derives the protocol file's name from the folder of the start-system file and writes the
 * protocol through the output-file mechanism, either alone or as the first of a run's files. Each
 * line is converted by AppendAnsi and ended by CR LF.
 */
#include "protocol/protocolfile.h"

#include "base/error.h"
#include "base/texts.h"
#include "protocol/protocoltexts.h"
#include "text/codepage.h"
#include "text/fileerror.h"

namespace orthavion {

std::string ProtocolFileName(const std::string& startFile) {
  // Only '/' counts as a separator: "data/a.txt" gives "data/Trafoprotokoll.txt", while "a.txt"
  // gives just "Trafoprotokoll.txt".
  const std::size_t slash = startFile.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : startFile.substr(0, slash + 1);
  return folder + std::string(texts::kProtocolFileName);
}

namespace {

/// The protocol file as one of the files a run writes.
OutputFile ProtocolOutput(const Protocol& protocol, const std::string& fileName) {
  // The writer holds `protocol` by reference, so the OutputFile must be saved while the protocol
  // still exists. The sink gets one line at a time, reusing one buffer.
  return {fileName, [&protocol](const std::function<void(std::string_view)>& sink) {
            std::string bytes;
            for (std::size_t i = 0; i < protocol.Count(); ++i) {
              bytes.clear();
              AppendAnsi(bytes, protocol.Line(i));
              bytes += "\r\n";
              sink(bytes);
            }
          },
          texts::kRoleProtocolFile};
}

}  // namespace

void SaveProtocol(const Protocol& protocol, const std::string& fileName) {
  SaveOutputFiles({ProtocolOutput(protocol, fileName)});
}

void SaveWithProtocol(const Protocol& protocol, const std::string& protocolFile,
                      const std::vector<OutputFile>& files) {
  // The protocol entry goes first, ahead of the caller's files.
  std::vector<OutputFile> all{ProtocolOutput(protocol, protocolFile)};
  all.insert(all.end(), files.begin(), files.end());
  SaveOutputFiles(all);
}

}  // namespace orthavion
