#pragma once
#include <string>

#include "base/hooks.h"
#include "carry/recordpipeline.h"
#include "transformation/transformation.h"

namespace orthavion {

/// Carries the PLY file `inFile` (ascii, binary_little_endian or
/// binary_big_endian) into the target system with `transformation` and
/// writes it to `outFile`: the vertex element's x, y, z (float or double)
/// carried, its normals nx, ny, nz by the inverse transpose of the linear
/// part at their length (carry/plyvertex.h); every other property and
/// element, the comments and anything after the last element kept, binary
/// values in their type and byte order, ascii fields as their text. Asks
/// "Koordinaten kürzen?" as the OBJ command does: Yes carries with
/// `Transformation::Shortened`. With `toDouble` x, y, z are declared and
/// written as double. The vertices are carried on the pipeline, binary ones
/// as fixed-size records, ascii ones as lines.
///
/// Status texts, progress and the never-destroy rules are the OBJ
/// command's (carry/frame.h); the second line of an error names the file
/// or the vertex ("Datensatz <n> in „<name>“"). Last, the status
/// "PLY-Datei transformiert: <n> Punkte", with a note when float
/// coordinates do not hold the carried ones to 1 mm.
void TransformPly(const Transformation& transformation, const std::string& inFile,
                  const std::string& outFile, const CommandView& view, bool toDouble,
                  const PipelineShape& shape = PipelineShape());

}  // namespace orthavion
