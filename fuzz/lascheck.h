#pragma once
// The LAS command's properties on arbitrary files, against a reading of
// the LAS format written here independently of carry/las*.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "carry/las.h"
#include "fuzz/folder.h"
#include "fuzz/outcome.h"
#include "fuzz/scancommand.h"
#include "fuzz/shown.h"
#include "fuzz/systemtexts.h"
#include "estimation/run.h"

namespace fuzzcheck {

namespace detail {

template <typename T>
T Le(std::string_view bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);  // the machine is little-endian
  return value;
}

/// A LAS file as the format describes it, or the first thing that makes it
/// one that cannot be carried (`problem` not empty).
struct LasReading {
  std::string problem;
  unsigned minor = 0, format = 0, length = 0;
  std::uint64_t headerSize = 0, pointOffset = 0, points = 0, vlrEnd = 0, pointsEnd = 0;
  double scale[3] = {}, offset[3] = {};
  struct Record {
    std::uint64_t begin, end;  // the whole record, header and payload
    bool crs;
  };
  std::vector<Record> vlrs, evlrs;
  std::uint64_t evlrStart = 0;
};

inline bool IsCrs(std::string_view recordHeader) {
  const std::string_view user = recordHeader.substr(2, 16);
  const auto id = Le<std::uint16_t>(recordHeader, 18);
  return user.substr(0, user.find('\0')) == "LASF_Projection" &&
         (id == 34735 || id == 34736 || id == 34737 || id == 2111 || id == 2112);
}

inline LasReading ReadLas(std::string_view f) {
  LasReading r;
  const auto fail = [&r](const char* problem) {
    r.problem = problem;
    return r;
  };
  if (f.size() < 227 || f.substr(0, 4) != "LASF") return fail("no LAS file");
  r.format = static_cast<unsigned char>(f[104]);
  if (r.format >= 64) return fail("compressed");
  if (f[24] != 1 || static_cast<unsigned char>(f[25]) > 4) return fail("version");
  r.minor = static_cast<unsigned char>(f[25]);
  r.headerSize = Le<std::uint16_t>(f, 94);
  if (r.headerSize < (r.minor == 4 ? 375u : r.minor == 3 ? 235u : 227u)) return fail("header size");
  if (f.size() < r.headerSize) return fail("header cut");
  if (r.format > 10) return fail("point format");
  static constexpr unsigned kLeast[] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
  r.length = Le<std::uint16_t>(f, 105);
  if (r.length < kLeast[r.format]) return fail("record length");
  for (int i = 0; i < 3; ++i) {
    r.scale[i] = Le<double>(f, 131 + 8 * i);
    r.offset[i] = Le<double>(f, 155 + 8 * i);
    if (!(r.scale[i] > 0 && std::isfinite(r.scale[i])) || !std::isfinite(r.offset[i])) return fail("scale");
  }
  r.pointOffset = Le<std::uint32_t>(f, 96);
  r.points = Le<std::uint32_t>(f, 107);
  if (r.minor == 4 && Le<std::uint64_t>(f, 247) != 0) r.points = Le<std::uint64_t>(f, 247);
  if (r.pointOffset > f.size()) return fail("points beyond the file");
  if (r.points > (f.size() - r.pointOffset) / r.length) return fail("too few points");
  r.pointsEnd = r.pointOffset + r.points * r.length;
  if (r.pointOffset < r.headerSize) return fail("points in the header");
  std::uint64_t at = r.headerSize;
  for (std::uint32_t i = 0; i < Le<std::uint32_t>(f, 100); ++i) {
    if (at + 54 > r.pointOffset) return fail("VLR past the points");
    const std::uint64_t end = at + 54 + Le<std::uint16_t>(f, at + 20);
    if (end > r.pointOffset) return fail("VLR past the points");
    const std::string_view user = f.substr(at + 2, 16);
    if (user.substr(0, user.find('\0')) == "laszip encoded") return fail("compressed");
    r.vlrs.push_back({at, end, IsCrs(f.substr(at, 54))});
    at = end;
  }
  r.vlrEnd = at;
  const std::uint32_t evlrs = r.minor == 4 ? Le<std::uint32_t>(f, 243) : 0;
  r.evlrStart = r.minor == 4 ? Le<std::uint64_t>(f, 235) : 0;
  if (evlrs > 0 && r.evlrStart < r.pointsEnd) return fail("EVLRs in the points");
  at = r.evlrStart;
  for (std::uint32_t i = 0; i < evlrs; ++i) {
    if (at > f.size() || f.size() - at < 60) return fail("EVLR past the end");
    const auto length = Le<std::uint64_t>(f, at + 20);
    if (length > f.size() - at - 60) return fail("EVLR past the end");
    r.evlrs.push_back({at, at + 60 + length, IsCrs(f.substr(at, 60))});
    at += 60 + length;
  }
  return r;
}

/// The point (x, y, z) carried as the transformation's definition says.
inline void CarryPoint(const orthavion::Transformation& t, const double in[3], double out[3]) {
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = in[i] - t.startCentroid[i];
  for (int i = 0; i < 3; ++i)
    out[i] = (t.R[i][0] * d[0] + t.R[i][1] * d[1] + t.R[i][2] * d[2]) * t.rowScale[i] + t.targetCentroid[i];
}

/// "" when the carried file `o` is the input `f` (read as `r`) carried by `t`.
inline std::string CheckCarriedLas(std::string_view f, const LasReading& r, std::string_view o,
                                   const orthavion::Transformation& t) {
  const LasReading w = ReadLas(o);
  if (!w.problem.empty()) return "the output is no LAS file the format allows: " + w.problem;
  // The header: only the offset, bounds, point offset, VLR count and the
  // positions of 1.3 and 1.4 may change.
  for (std::size_t k = 0; k < r.headerSize; ++k) {
    const bool may = (k >= 96 && k < 104) || (k >= 155 && k < 227) ||
                     (r.minor >= 3 && k >= 227 && k < 235) || (r.minor == 4 && k >= 235 && k < 247);
    if (!may && o[k] != f[k]) return "the header's byte " + std::to_string(k) + " changed";
  }
  std::string kept, keptOut;
  for (const auto& v : r.vlrs)
    if (!v.crs) kept += f.substr(v.begin, v.end - v.begin);
  keptOut = o.substr(w.headerSize, w.vlrEnd - w.headerSize);
  if (keptOut != kept) return "the VLRs were not kept as they were (less those of the coordinate system)";
  if (o.substr(w.vlrEnd, w.pointOffset - w.vlrEnd) != f.substr(r.vlrEnd, r.pointOffset - r.vlrEnd))
    return "the padding before the points changed";
  if (w.points != r.points) return "the number of points changed";
  double least[3] = {INFINITY, INFINITY, INFINITY}, greatest[3] = {-INFINITY, -INFINITY, -INFINITY};
  const std::size_t wave = r.format == 4 ? 45 : r.format == 5 ? 51 : r.format == 9 ? 47 : r.format == 10 ? 55 : 0;
  for (std::uint64_t p = 0; p < r.points; ++p) {
    const std::string_view a = f.substr(r.pointOffset + p * r.length, r.length);
    const std::string_view b = o.substr(w.pointOffset + p * r.length, r.length);
    double in[3], carried[3];
    for (int i = 0; i < 3; ++i) in[i] = Le<std::int32_t>(a, 4 * i) * r.scale[i] + r.offset[i];
    CarryPoint(t, in, carried);
    for (int i = 0; i < 3; ++i) {
      const double written = Le<std::int32_t>(b, 4 * i) * w.scale[i] + w.offset[i];
      if (!(std::fabs(written - carried[i]) <= w.scale[i] / 2 * (1 + 1e-9) + 1e-9 * std::fabs(carried[i])))
        return "point " + std::to_string(p + 1) + " was written as " + Shown(written) + ", not " + Shown(carried[i]);
      least[i] = std::fmin(least[i], written);
      greatest[i] = std::fmax(greatest[i], written);
    }
    const std::size_t copied = wave == 0 ? 12 : wave + 12;
    if (wave != 0) {
      if (b.substr(12, wave - 12) != a.substr(12, wave - 12)) return "a byte of a point changed";
      for (int i = 0; i < 3; ++i) {
        double want = 0;
        for (int j = 0; j < 3; ++j) want += t.R[i][j] * t.rowScale[i] * Le<float>(a, wave + 4 * j);
        const double got = Le<float>(b, wave + 4 * i);
        if (std::isfinite(want) && !(std::fabs(got - want) <= 1e-5 * std::fmax(1.0, std::fabs(want))))
          return "a wave direction was written as " + Shown(got) + ", not " + Shown(want);
      }
    }
    if (b.substr(copied) != a.substr(copied)) return "a byte of point " + std::to_string(p + 1) + " changed";
  }
  for (int i = 0; i < 3; ++i) {
    const double bounds[2] = {Le<double>(o, 179 + 16 * i), Le<double>(o, 187 + 16 * i)};
    const double want[2] = {r.points ? greatest[i] : 0.0, r.points ? least[i] : 0.0};
    if (bounds[0] != want[0] || bounds[1] != want[1]) return "the bounds are not those of the written points";
  }
  std::string after, afterOut = std::string(o.substr(w.pointsEnd));
  if (r.evlrs.empty()) {
    after = f.substr(r.pointsEnd);
  } else {
    after = f.substr(r.pointsEnd, r.evlrStart - r.pointsEnd);
    for (const auto& e : r.evlrs)
      if (!e.crs) after += f.substr(e.begin, e.end - e.begin);
    after += f.substr(r.evlrs.back().end);
  }
  if (afterOut != after) return "what follows the points was not kept (less the coordinate system's EVLRs)";
  return {};
}

/// True for the errors of a file that the format allows but whose numbers
/// cannot be carried: floating-point errors, a point beyond the 32-bit
/// integers of the new offset.
inline bool IsArithmeticError(std::string_view error) {
  const std::string_view first = error.substr(0, error.find('\n'));
  return first == "Gleitkommaüberlauf" || first == "Ungültige Gleitkommaoperation" ||
         first == "Gleitkommadivision durch Null" ||
         first.starts_with("Koordinate passt nicht in die 32-Bit-Ganzzahlen der LAS-Datei");
}

}  // namespace detail

/// Carries the LAS file `input`, written into the empty folder `folder`,
/// with the transformation of `state` in blocks of `blockBytes` on two
/// workers, and checks:
/// - the command succeeds only on a file that the format allows, read
///   here, and fails on such a file only with an arithmetic error; any
///   failure carries one of the system's texts and leaves no output;
/// - on success, every byte of the output is that of the input carried:
///   the header but its offset, bounds and positions, the VLRs and EVLRs
///   less those of the coordinate system, every point within half a scale
///   unit of its carried coordinates, its other bytes kept, the wave
///   directions carried by the linear part, the bounds those written;
/// - the input is unchanged. Empties the folder at the end.
inline Outcome CheckLas(const std::filesystem::path& folder, const orthavion::RunState& state,
                        std::string_view input, std::size_t blockBytes) {
  const orthavion::Transformation& t = state.TransformationInForce();
  return CheckScanCommand(
      folder, input, "scan.las", "scan-ziel.las",
      [&](const std::string& in, const std::string& out) {
        orthavion::TransformLas(t, in, out, orthavion::CommandView(), std::nullopt,
                                orthavion::PipelineShape{blockBytes, 2});
      },
      [&](const ScanRun& run) -> std::string {
        const detail::LasReading r = detail::ReadLas(input);
        if (run.failed)
          return r.problem.empty() && !detail::IsArithmeticError(run.error)
                     ? "a file the format allows was refused with " + Shown(run.error)
                     : std::string();
        if (!r.problem.empty()) return "a file with this fault was carried: " + r.problem;
        return detail::CheckCarriedLas(input, r, run.output, t);
      });
}

}  // namespace fuzzcheck
