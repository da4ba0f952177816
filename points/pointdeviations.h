#pragma once
// A-priori standard deviations of point coordinates as a run reads them: a
// file of "PNR sX sY sZ sX' sY' sZ'" lines, or columns 6 to 8 of the point
// files themselves.

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace orthavion {

/// The a-priori standard deviations of one point's X, Y, Z [m] in the
/// start and in the target system; nothing where the source gives none.
struct PointDeviations {
  std::optional<std::array<double, 3>> start, target;
};

/// Per-point deviations by point number (compared exactly, as in the point
/// table).
using PointDeviationTable = std::unordered_map<std::string, PointDeviations>;

/// The deviations of the file `fileName`: one line "PNR sX sY sZ sX' sY'
/// sZ'" per point, the start system's σ of X, Y, Z, then the target
/// system's [m], read as the point files' records are (fields separated by
/// blanks or tabs, text after sZ' ignored, blank lines skipped, each number
/// with the decimal separator its own field shows); a point named twice
/// takes its last line. The decimal separator of the protocol is left as
/// it was. A line with fewer than seven fields, a field that is no number,
/// a deviation that is negative or too large for a number, or a target
/// deviation of 0 (start 0: an error-free coordinate): `Error` naming the
/// line and the file; the errors of opening or reading it name the file on
/// a second line as the point files' do.
PointDeviationTable ReadDeviationFile(const std::string& fileName);

/// The deviations in columns 6 to 8 (after "PNR NIV X Y Z") of the point
/// files: each record's sX, sY, sZ [m] in its file's system, `start` from
/// `startFile`, `target` from `targetFile`. The records are read as the
/// point files' (a point number that occurs twice takes its last record,
/// blank lines skipped) and the deviations checked as `ReadDeviationFile`
/// checks them; a missing column, or one that is no number: `Error`
/// naming the line and the file. The decimal separator of the protocol is
/// left as it was.
PointDeviationTable ReadDeviationColumns(const std::string& startFile,
                                         const std::string& targetFile);

}  // namespace orthavion
