/*
 * Tells which kind of model a file holds from its first 4096 bytes: the LAS and PLY magic words,
 * then whether the first line that is neither blank nor a comment begins with a number. When the
 * file cannot be read or says nothing, the extension decides.
 */
#include "carry/modelkind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace orthavion {

namespace {

// Enough for the magic words and the first lines of a text.
constexpr std::size_t kLookedAt = 4096;

ModelKind KindOfExtension(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  // Any other extension, or none, counts as Obj.
  if (ext == ".las" || ext == ".laz") return ModelKind::Las;
  if (ext == ".ply") return ModelKind::Ply;
  if (ext == ".xyz" || ext == ".pts" || ext == ".asc") return ModelKind::Cloud;
  return ModelKind::Obj;
}

/// Whether the text line `line` begins with a number: a digit, or a sign
/// or point before one.
bool BeginsWithNumber(std::string_view line) {
  std::size_t i = 0;
  // Example: "-.5 1 2" and ",3" begin with a number; "-x" and "v 1 2 3" do not.
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  if (i < line.size() && (line[i] == '.' || line[i] == ',')) ++i;
  return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]));
}

}  // namespace

ModelKind RecognizeModel(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return KindOfExtension(fileName);
  std::ifstream file(fileName, std::ios::binary);
  std::string head(kLookedAt, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(file.gcount()));
  // A read error other than a short file falls back on the extension.
  if (!file && !file.eof()) return KindOfExtension(fileName);
  std::string_view bytes(head);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a text's byte-order mark
  if (bytes.starts_with("LASF")) return ModelKind::Las;
  if (bytes.starts_with("ply\n") || bytes.starts_with("ply\r\n")) return ModelKind::Ply;
  // Only the first significant line decides: a number makes it a Cloud, anything else an Obj.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    line.remove_prefix(std::min(line.find_first_not_of(" \t\r"), line.size()));
    if (!line.empty() && line.front() != '#')
      return BeginsWithNumber(line) ? ModelKind::Cloud : ModelKind::Obj;
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  // An empty file or one of blank and comment lines only has no line to decide by.
  return KindOfExtension(fileName);
}

}  // namespace orthavion
