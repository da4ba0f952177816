#pragma once
// What the Python module `orthavion` does, in C++ and without Python: each a
// function of its arguments (no process-wide state), so that the module can
// run it without the interpreter's lock, on as many threads as call it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "statistics/adjustmentresult.h"
#include "statistics/adjustmentrun.h"
#include "transformation/transformation.h"

namespace orthavion::python {

/// Points as a program hands them over: the point numbers (UTF-8) and their
/// coordinates, one row each.
struct PointSet {
  std::vector<std::string> ids;
  std::vector<Vec3> xyz;
};

/// The start-system points of the point file `fileName` under the reading
/// rules of both point files, in the order of first appearance, a number
/// that occurs twice with its last record. Errors as the reader's (`Error`).
PointSet ReadPointSet(const std::string& fileName);

/// An adjustment with its protocol.
struct Estimated {
  AdjustmentResult result;
  std::string protocol;  ///< the protocol's lines (UTF-8), each ended by '\n'
};

/// The adjustment run of orthavion-batch START TARGET with `options`: both
/// point files read and listed, the same result and the same protocol lines;
/// no file is written. The calling thread's decimal separator is left as it
/// was. Errors as `AdjustmentRun`.
Estimated EstimateFromFiles(const std::string& startFile, const std::string& targetFile,
                            const AdjustmentOptions& options);

/// The adjustment of the points `start` and `target` with `options`: a
/// point number in both is a control point, one only in `start` a new
/// point; a number given twice in one set takes its last row, as in a point
/// file. The protocol is the estimation's (no listing of files), with a
/// decimal point. Errors as `Adjust`.
Estimated EstimateFromPoints(const PointSet& start, const PointSet& target,
                             const AdjustmentOptions& options);

/// The JSON result of `result`, the bytes orthavion-batch --json writes.
std::string ResultJsonText(const AdjustmentResult& result);

/// Carries the `n` points of `in` (x, y, z in a row) to `out` with
/// `Transformation::Apply`. `in` and `out` may be the same array.
/// Throws `Error` with the floating-point text ("Gleitkommaüberlauf", ...)
/// when a coordinate read or computed is not finite.
void ApplyTo(const Transformation& transformation, const double* in, double* out, std::size_t n);

/// The files orthavion-batch carries: --obj, --points, --xyz, --las and --ply.
enum class CarryFormat { Obj, Points, Xyz, Las, Ply };

/// The format of that name ("obj", "points", "xyz", "las", "ply"), or nothing.
std::optional<CarryFormat> ParseCarryFormat(const std::string& name);

/// How a file is carried: the options of orthavion-batch that go with its
/// format.
struct CarryOptions {
  bool shorten = false;           ///< answers "Koordinaten kürzen?" (OBJ, PLY; --shorten)
  std::optional<int> targetEpsg;  ///< the target's coordinate system (LAS; --target-crs)
  bool toDouble = false;          ///< x, y, z written as double (PLY; --double)
};

/// Carries `inFile` to `outFile` as orthavion-batch does (`--apply ... --obj
/// IN OUT [--shorten]`, `--points`, `--xyz`, `--las IN OUT [--target-crs
/// EPSG:NNNN]`, `--ply IN OUT [--shorten] [--double]`). Returns the status
/// texts in order. Errors as the carrying commands (`Error`, a second line
/// naming the file).
std::vector<std::string> Carry(const Transformation& transformation, CarryFormat format,
                               const std::string& inFile, const std::string& outFile,
                               const CarryOptions& options);

}  // namespace orthavion::python
