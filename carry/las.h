#pragma once
#include <optional>
#include <string>

#include "base/hooks.h"
#include "carry/recordpipeline.h"
#include "transformation/transformation.h"

namespace orthavion {

/// Carries the LAS file `inFile` (1.0 to 1.4, point formats 0 to 10,
/// uncompressed) into the target system with `transformation` and writes
/// it to `outFile` (the format: carry/lasformat.h). Every point's X, Y, Z
/// is the carried coordinate rounded to the nearest multiple of the file's
/// scale, stored from a new offset: the centre of the box around the 8
/// carried corners of the header's bounds, rounded to a multiple of the
/// scale (the old offset carried and rounded when the bounds are no box). The coordinate system records of the start system are left out;
/// with `targetEpsg` the target's, EPSG:`targetEpsg` from PROJ's database,
/// take their place (WKT in 1.4, GeoTIFF keys before).
///
/// Status texts, progress and the never-destroy rules are the OBJ
/// command's (carry/frame.h); the second line of an error names the file
/// or the point record ("Datensatz <n> in „<name>“"). Last, the status
/// "LAS-Datei transformiert: <n> Punkte, Koordinatensystem EPSG:<code>"
/// (", ohne Koordinatensystem" without `targetEpsg`).
///
/// Throws `Error` "Unbekanntes Koordinatensystem: EPSG:<code>" before the
/// file is opened, and for a file that cannot be carried (carry/carrytexts.h).
void TransformLas(const Transformation& transformation, const std::string& inFile,
                  const std::string& outFile, const CommandView& view, std::optional<int> targetEpsg,
                  const PipelineShape& shape = PipelineShape());

}  // namespace orthavion
