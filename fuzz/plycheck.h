#pragma once
// The PLY command's properties on arbitrary files, against a reading of
// the PLY format written here independently of carry/ply*.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "carry/ply.h"
#include "fuzz/folder.h"
#include "fuzz/lascheck.h"
#include "fuzz/outcome.h"
#include "fuzz/scancommand.h"
#include "fuzz/shown.h"
#include "fuzz/systemtexts.h"

namespace fuzzcheck {

namespace detail {

struct PlyProp {
  std::string name, type, countType;  // countType empty: a scalar
};
struct PlyElem {
  std::string name;
  std::uint64_t count;
  std::vector<PlyProp> props;
};

/// A PLY file's header as the format describes it, or what is wrong with
/// it for carrying (`problem`).
struct PlyReading {
  std::string problem, format;
  std::vector<std::string> lines;  // with their line ends
  std::size_t headerBytes = 0;
  std::vector<PlyElem> elements;
  std::size_t vertex = 0;
};

inline std::size_t PlyTypeBytes(std::string_view type) {
  static const std::map<std::string_view, std::size_t> sizes = {
      {"char", 1},  {"int8", 1},  {"uchar", 1},  {"uint8", 1},  {"short", 2},   {"int16", 2},
      {"ushort", 2}, {"uint16", 2}, {"int", 4},  {"int32", 4},  {"uint", 4},    {"uint32", 4},
      {"float", 4}, {"float32", 4}, {"double", 8}, {"float64", 8}};
  const auto found = sizes.find(type);
  return found == sizes.end() ? 0 : found->second;
}

inline bool IsFloatType(std::string_view type) {
  return type == "float" || type == "float32" || type == "double" || type == "float64";
}

/// The words of `line` between any of the characters of `separators`.
inline std::vector<std::string> SplitAt(std::string_view line, std::string_view separators) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : line) {
    if (separators.find(c) != std::string_view::npos) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

/// The words of a header line: its line end (LF, and one CR before it)
/// taken off, split at blanks and tabs.
inline std::vector<std::string> HeaderWords(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return SplitAt(line, " \t");
}

/// The fields of a body line, split at blanks, tabs, CR and LF.
inline std::vector<std::string> Split(std::string_view line) { return SplitAt(line, " \t\r\n"); }

/// The first properties named x, y and z of `e` (its number of properties
/// for a name it lacks).
inline std::array<std::size_t, 3> Coordinates(const PlyElem& e) {
  std::array<std::size_t, 3> c;
  for (int k = 0; k < 3; ++k) {
    c[k] = 0;
    while (c[k] < e.props.size() && e.props[c[k]].name != std::string(1, static_cast<char>('x' + k))) ++c[k];
  }
  return c;
}

inline PlyReading ReadPlyHead(std::string_view f) {
  PlyReading r;
  const auto fail = [&r](const char* problem) {
    r.problem = problem;
    return r;
  };
  std::size_t at = 0;
  for (;;) {
    const std::size_t lf = f.find('\n', at);
    if (lf == std::string_view::npos || lf >= (std::size_t{1} << 20)) return fail("no end_header");
    const std::string_view line = f.substr(at, lf + 1 - at);
    at = lf + 1;
    r.lines.emplace_back(line);
    const std::vector<std::string> w = HeaderWords(line);
    if (r.lines.size() == 1) {
      if (w != std::vector<std::string>{"ply"}) return fail("not ply");
      continue;
    }
    if (w.empty() || w[0] == "comment" || w[0] == "obj_info") continue;
    if (w.size() == 1 && w[0] == "end_header") break;
    if (w[0] == "format") {
      if (!r.format.empty() || w.size() != 3 || w[2] != "1.0" ||
          (w[1] != "ascii" && w[1] != "binary_little_endian" && w[1] != "binary_big_endian"))
        return fail("format");
      r.format = w[1];
    } else if (w[0] == "element" && w.size() == 3) {
      if (w[2].empty() || w[2].size() > 19 || w[2].find_first_not_of("0123456789") != std::string::npos)
        return fail("count");
      r.elements.push_back({w[1], std::strtoull(w[2].c_str(), nullptr, 10), {}});
    } else if (w[0] == "property" && !r.elements.empty() && w.size() == 3) {
      if (PlyTypeBytes(w[1]) == 0) return fail("type");
      r.elements.back().props.push_back({w[2], w[1], ""});
    } else if (w[0] == "property" && !r.elements.empty() && w.size() == 5 && w[1] == "list") {
      if (PlyTypeBytes(w[2]) == 0 || PlyTypeBytes(w[3]) == 0 || IsFloatType(w[2])) return fail("type");
      r.elements.back().props.push_back({w[4], w[3], w[2]});
    } else {
      return fail("header line");
    }
  }
  if (r.format.empty()) return fail("no format");
  r.headerBytes = at;
  std::size_t v = 0;
  while (v < r.elements.size() && r.elements[v].name != "vertex") ++v;
  if (v == r.elements.size()) return fail("no vertex");
  r.vertex = v;
  for (const PlyProp& p : r.elements[v].props)
    if (!p.countType.empty()) return fail("vertex list");
  const std::array<std::size_t, 3> c = Coordinates(r.elements[v]);
  for (const std::size_t i : c) {
    if (i == r.elements[v].props.size()) return fail("no x, y, z");
    if (!IsFloatType(r.elements[v].props[i].type)) return fail("integer coordinates");
  }
  return r;
}

/// The records of element `e` in a binary body from `at`: their byte
/// ranges, or false when the file does not hold them.
inline bool BinaryRecords(std::string_view f, std::size_t& at, const PlyElem& e, bool big,
                          std::vector<std::pair<std::size_t, std::size_t>>& records) {
  for (std::uint64_t k = 0; k < e.count; ++k) {
    const std::size_t begin = at;
    for (const PlyProp& p : e.props) {
      if (p.countType.empty()) {
        if (f.size() - at < PlyTypeBytes(p.type)) return false;
        at += PlyTypeBytes(p.type);
        continue;
      }
      const std::size_t cb = PlyTypeBytes(p.countType);
      if (f.size() - at < cb) return false;
      std::uint64_t n = 0;
      for (std::size_t i = 0; i < cb; ++i)
        n |= std::uint64_t{static_cast<unsigned char>(f[at + (big ? cb - 1 - i : i)])} << (8 * i);
      const bool negative = (p.countType[0] != 'u') && (n >> (8 * cb - 1)) != 0;
      if (negative) return false;
      at += cb;
      if (n > (f.size() - at) / PlyTypeBytes(p.type)) return false;
      at += n * PlyTypeBytes(p.type);
    }
    records.emplace_back(begin, at);
  }
  return true;
}

inline double BinaryValue(std::string_view bytes, std::string_view type, bool big) {
  char b[8];
  const std::size_t n = PlyTypeBytes(type);
  for (std::size_t i = 0; i < n; ++i) b[i] = bytes[big ? n - 1 - i : i];
  if (n == 8) {
    double d;
    std::memcpy(&d, b, 8);
    return d;
  }
  float v;
  std::memcpy(&v, b, 4);
  return v;
}

/// "" when `got` is `want` as a value of `type` holds it.
inline std::string CloseTo(double got, double want, double tolerance, const std::string& what) {
  if (!std::isfinite(want) || std::fabs(got - want) <= tolerance) return {};
  return what + " was written as " + Shown(got) + ", not " + Shown(want);
}

}  // namespace detail

namespace detail {

/// The violation of the carried PLY file `o` of `input` (its header read
/// as `r`, which the format allows) against `t`, with x, y, z written as
/// double when `toDouble`; "" when there is none.
inline std::string CheckCarriedPly(std::string_view input, const PlyReading& r, const std::string& o,
                                   const orthavion::Transformation& t, bool toDouble) {
  const detail::PlyReading w = detail::ReadPlyHead(o);
  if (!w.problem.empty()) return "the output's header is faulty: " + w.problem;
  if (w.lines.size() != r.lines.size()) return "the header's lines changed";
  const detail::PlyElem& vertex = r.elements[r.vertex];
  const std::array<std::size_t, 3> coordinates = detail::Coordinates(vertex);
  std::size_t element = 0, property = 0;  // the element (from 1) and property of a line
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const std::vector<std::string> words = detail::HeaderWords(r.lines[i]);
    if (!words.empty() && words[0] == "element") {
      ++element;
      property = 0;
    }
    const bool isProperty = !words.empty() && words[0] == "property";
    const bool coordinate = toDouble && isProperty && element == r.vertex + 1 &&
                            (property == coordinates[0] || property == coordinates[1] || property == coordinates[2]);
    if (isProperty) ++property;
    const std::string_view end = std::string_view(r.lines[i]).substr(r.lines[i].find_last_not_of("\r\n") + 1);
    if (coordinate ? w.lines[i] != "property double " + words.back() + std::string(end) : w.lines[i] != r.lines[i])
      return "the header line " + Shown(r.lines[i]) + " became " + Shown(w.lines[i]);
  }
  if (r.format == "ascii") {
    // Lines: the vertices' other fields, every other line kept.
    std::size_t a = r.headerBytes, b = w.headerBytes;
    const auto line = [](std::string_view s, std::size_t& at) {
      const std::size_t lf = s.find('\n', at);
      const std::string_view l = s.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf + 1 - at);
      at += l.size();
      return l;
    };
    for (std::size_t e = 0; e < r.elements.size(); ++e)
      for (std::uint64_t k = 0; k < r.elements[e].count; ++k) {
        const std::string_view li = line(input, a), lo = line(o, b);
        if (e != r.vertex) {
          if (li != lo) return "the line " + Shown(li) + " became " + Shown(lo);
          continue;
        }
        const std::vector<std::string> fi = detail::Split(li), fo = detail::Split(lo);
        if (fi.size() != fo.size()) return "the vertex line " + Shown(li) + " became " + Shown(lo);
        double x[3], c[3];
        for (int k3 = 0; k3 < 3; ++k3) x[k3] = std::strtod(fi[coordinates[k3]].c_str(), nullptr);
        detail::CarryPoint(t, x, c);
        for (std::size_t i = 0; i < fi.size(); ++i) {
          const std::string n = i < vertex.props.size() ? vertex.props[i].name : "";
          if (i == coordinates[0] || i == coordinates[1] || i == coordinates[2]) {
            const double want = c[n[0] - 'x'];
            if (std::string bad = detail::CloseTo(std::strtod(fo[i].c_str(), nullptr), want,
                                                  5.1e-7 + 1e-15 * std::fabs(want), n);
                !bad.empty())
              return bad;
          } else if (n != "nx" && n != "ny" && n != "nz" && fi[i] != fo[i]) {
            return "the field " + Shown(fi[i]) + " became " + Shown(fo[i]);
          }
        }
      }
    if (input.substr(a) != std::string_view(o).substr(b)) return "what follows the elements changed";
    return {};
  }
  const bool big = r.format == "binary_big_endian";
  std::size_t a = r.headerBytes, b = w.headerBytes;
  for (std::size_t e = 0; e < r.elements.size(); ++e) {
    std::vector<std::pair<std::size_t, std::size_t>> ri, ro;
    if (!detail::BinaryRecords(input, a, r.elements[e], big, ri))
      return "a file without every record was carried";
    if (!detail::BinaryRecords(o, b, w.elements[e], big, ro) || ri.size() != ro.size())
      return "the output lacks records of " + r.elements[e].name;
    for (std::size_t k = 0; k < ri.size(); ++k) {
      const std::string_view si = input.substr(ri[k].first, ri[k].second - ri[k].first);
      const std::string_view so = std::string_view(o).substr(ro[k].first, ro[k].second - ro[k].first);
      if (e != r.vertex) {
        if (si != so) return "a record of " + r.elements[e].name + " changed";
        continue;
      }
      double x[3] = {}, c[3];
      std::size_t pi = 0, po = 0;
      std::vector<std::pair<std::string_view, std::string_view>> fields;
      for (std::size_t i = 0; i < vertex.props.size(); ++i) {
        const std::size_t ni = detail::PlyTypeBytes(vertex.props[i].type);
        const std::size_t no = detail::PlyTypeBytes(w.elements[e].props[i].type);
        fields.emplace_back(si.substr(pi, ni), so.substr(po, no));
        pi += ni;
        po += no;
      }
      for (int k3 = 0; k3 < 3; ++k3)
        x[k3] = detail::BinaryValue(fields[coordinates[k3]].first, vertex.props[coordinates[k3]].type, big);
      detail::CarryPoint(t, x, c);
      for (std::size_t i = 0; i < vertex.props.size(); ++i) {
        const std::string& n = vertex.props[i].name;
        if (i == coordinates[0] || i == coordinates[1] || i == coordinates[2]) {
          const double want = c[n[0] - 'x'];
          const bool single = w.elements[e].props[i].type == "float" || w.elements[e].props[i].type == "float32";
          const double tolerance = single ? std::fabs(want) * 0x1p-23 + 1e-7 : 1e-9 * std::fmax(1.0, std::fabs(want));
          if (std::string bad = detail::CloseTo(detail::BinaryValue(fields[i].second, w.elements[e].props[i].type, big),
                                                want, tolerance, n);
              !bad.empty())
            return bad;
        } else if (n != "nx" && n != "ny" && n != "nz" && fields[i].first != fields[i].second) {
          return "the property " + n + " of a vertex changed";
        }
      }
    }
  }
  if (input.substr(a) != std::string_view(o).substr(b)) return "what follows the elements changed";
  return {};
}

}  // namespace detail

/// Carries the PLY file `input`, written into the empty folder `folder`,
/// with the transformation of `state` (x, y, z as double with `toDouble`)
/// in blocks of `blockBytes` on two workers, and checks:
/// - the command succeeds only on a file whose header the format allows,
///   read here, with a vertex element of scalars x, y, z (float or double)
///   and every element there; any failure carries one of the system's
///   texts and leaves no output;
/// - on success, the header is the input's (x, y, z declared double with
///   `toDouble`), every element but the vertices and what follows them byte
///   for byte the input's, every vertex's other properties (fields) kept
///   and its x, y, z the carried coordinates;
/// - the input is unchanged. Empties the folder at the end.
inline Outcome CheckPly(const std::filesystem::path& folder, const orthavion::RunState& state,
                        std::string_view input, bool toDouble, std::size_t blockBytes) {
  const orthavion::Transformation& t = state.TransformationInForce();
  return CheckScanCommand(
      folder, input, "mesh.ply", "mesh-ziel.ply",
      [&](const std::string& in, const std::string& out) {
        orthavion::TransformPly(t, in, out, orthavion::CommandView(), toDouble,
                                orthavion::PipelineShape{blockBytes, 2});
      },
      [&](const ScanRun& run) -> std::string {
        if (run.failed) return {};
        const detail::PlyReading r = detail::ReadPlyHead(input);
        if (!r.problem.empty()) return "a file with this fault was carried: " + r.problem;
        return detail::CheckCarriedPly(input, r, run.output, t, toDouble);
      });
}

}  // namespace fuzzcheck
