#include "points/recordfile.h"

namespace orthavion {

namespace {

/// The characters of a field or point number that an error or a note
/// quotes.
constexpr std::size_t kShownCharacters = 40;

}  // namespace

std::string ShortenedText(std::string_view text) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (characters++ == kShownCharacters) return shown + "…";
    char32_t cp = 0;
    const std::size_t length = std::max<std::size_t>(DecodeUtf8At(text, i, cp), 1);
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
      shown += "\uFFFD";
    else
      shown.append(text.substr(i, length));
    i += length;
  }
  return shown;
}

RecordFile::RecordFile(const std::string& fileName, std::string_view role, FieldNames fields)
    : fileName_(fileName),
      role_(role),
      fields_(fields),
      file_(NamingFile(fileName, role, [&fileName] { return OpenTextFile(fileName); })),
      shownName_(FileNameText(fileName)) {}

}  // namespace orthavion
