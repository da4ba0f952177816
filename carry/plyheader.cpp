/*
 * Parses a PLY header line by line into its format, elements and properties, keeping each raw
 * line, and gives the byte sizes of the scalar types. ReadPlyHeader needs the first line to be
 * exactly ply and one format line before end_header. Comment, obj_info and blank lines are kept in
 * lines but otherwise skipped.
 */
#include "carry/plyheader.h"

#include <charconv>

#include "base/error.h"
#include "carry/carrytexts.h"

namespace orthavion {

namespace {

struct TypeName {
  std::string_view name;
  PlyType type;
};
// Both the classic and the sized names map to each type, and lookup is an exact, case-sensitive
// match.
constexpr TypeName kTypeNames[] = {
    {"char", PlyType::Int8},     {"int8", PlyType::Int8},       {"uchar", PlyType::UInt8},
    {"uint8", PlyType::UInt8},   {"short", PlyType::Int16},     {"int16", PlyType::Int16},
    {"ushort", PlyType::UInt16}, {"uint16", PlyType::UInt16},   {"int", PlyType::Int32},
    {"int32", PlyType::Int32},   {"uint", PlyType::UInt32},     {"uint32", PlyType::UInt32},
    {"float", PlyType::Float32}, {"float32", PlyType::Float32}, {"double", PlyType::Float64},
    {"float64", PlyType::Float64},
};

PlyType TypeOf(std::string_view name) {
  for (const TypeName& t : kTypeNames)
    if (t.name == name) return t.type;
  // An unknown type name ends the command.
  throw Error(texts::PlyTypeText(name));
}

/// The words of a line, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  // Only runs of blanks and tabs separate words; other characters such as a CR stay inside a word,
  // which is why Bare strips the line end first.
  for (std::size_t i = 0; i < line.size();) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > begin) words.push_back(line.substr(begin, i - begin));
  }
  return words;
}

/// `line` without its line end (LF, and a CR before it).
std::string_view Bare(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::uint64_t Count(std::string_view word, std::string_view line) {
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  // Refuses an empty word, a minus sign, trailing characters and any value beyond uint64, since
  // from_chars for an unsigned type accepts no sign.
  if (ec != std::errc() || end != word.data() + word.size()) throw Error(texts::PlyHeaderLineText(line));
  return n;
}

}  // namespace

std::size_t PlySize(PlyType type) {
  switch (type) {
    case PlyType::Int8: case PlyType::UInt8: return 1;
    case PlyType::Int16: case PlyType::UInt16: return 2;
    case PlyType::Int32: case PlyType::UInt32: case PlyType::Float32: return 4;
    case PlyType::Float64: return 8;
  }
  return 0;
}

bool IsPlyFloat(PlyType type) { return type == PlyType::Float32 || type == PlyType::Float64; }

PlyHeader ReadPlyHeader(std::string_view bytes) {
  PlyHeader h;
  bool format = false;
  // Each pass takes one LF-terminated line, and at moves past it, so at end_header h.bytes is the
  // header length including its last line end.
  for (std::size_t at = 0;;) {
    const std::size_t lf = bytes.find('\n', at);
    if (lf == std::string_view::npos) {
      // Bytes without any LF are not PLY at all; a header whose end_header lies beyond the given
      // bytes fails with the header-end error.
      if (h.lines.empty()) throw Error(texts::kPlyNotPly);
      throw Error(texts::kPlyHeaderEnd);
    }
    const std::string_view raw = bytes.substr(at, lf + 1 - at);
    at = lf + 1;
    h.lines.emplace_back(raw);
    const std::string_view line = Bare(raw);
    const std::vector<std::string_view> w = Words(line);
    if (h.lines.size() == 1) {
      // The first line must be the single word ply; a CR before its LF is allowed.
      if (w.size() != 1 || w[0] != "ply") throw Error(texts::kPlyNotPly);
      continue;
    }
    if (w.empty() || w[0] == "comment" || w[0] == "obj_info") continue;
    // An end_header line with extra words falls through to the line error at the end.
    if (w[0] == "end_header" && w.size() == 1) {
      if (!format) throw Error(texts::PlyHeaderLineText(line));
      h.bytes = at;
      return h;
    }
    if (w[0] == "format") {
      // A second format line, or any version other than 1.0, is refused.
      if (format || w.size() != 3 || w[2] != "1.0") throw Error(texts::PlyFormatText(line));
      if (w[1] == "ascii") {
        h.ascii = true;
      } else if (w[1] == "binary_little_endian") {
        h.order = ByteOrder::Little;
      } else if (w[1] == "binary_big_endian") {
        h.order = ByteOrder::Big;
      } else {
        throw Error(texts::PlyFormatText(line));
      }
      format = true;
    } else if (w[0] == "element" && w.size() == 3) {
      // An element's properties are the property lines that follow it, up to the next element.
      h.elements.push_back({std::string(w[1]), Count(w[2], line), {}});
    } else if (w[0] == "property" && !h.elements.empty() && w.size() == 3) {
      // A property before any element is refused; line keeps the property's index in lines so that
      // PlyFrame can rewrite that header line.
      h.elements.back().properties.push_back({std::string(w[2]), TypeOf(w[1]), false, PlyType::UInt8, h.lines.size() - 1});
    } else if (w[0] == "property" && !h.elements.empty() && w.size() == 5 && w[1] == "list") {
      const PlyType countType = TypeOf(w[2]);
      // A list's length must have an integer type.
      if (IsPlyFloat(countType)) throw Error(texts::PlyHeaderLineText(line));
      h.elements.back().properties.push_back({std::string(w[4]), TypeOf(w[3]), true, countType, h.lines.size() - 1});
    } else {
      throw Error(texts::PlyHeaderLineText(line));
    }
  }
}

std::optional<std::size_t> FindPlyProperty(const PlyElement& element, std::string_view name) {
  for (std::size_t i = 0; i < element.properties.size(); ++i)
    if (element.properties[i].name == name) return i;
  return std::nullopt;
}

}  // namespace orthavion
