#pragma once
// Reading the transformation back from a saved result (orthavion-batch
// --json), so that it can be applied again later to models, point files and
// point clouds without the control points. The file is hostile input: every
// key is checked for presence, type and a finite value before it is used.

#include <string>
#include <string_view>

#include "transformation/transformation.h"

namespace orthavion {

/// Parses a result file's bytes (UTF-8 JSON) into the transformation the
/// run applied. Requires `format` = "orthavion-result", `version` = 1,
/// `model` one of "similarity7", "rigid6", "horizontal5",
/// `start_centroid_m` and `target_centroid_m` (3 finite numbers each),
/// `rotation_matrix` (3 rows of 3 finite numbers, with |RᵀR − I| <= 1e-9
/// element by element and det R > 0; for horizontal5 a rotation about the
/// vertical), `scale` (a finite positive number; 1 for rigid6); every other
/// key is skipped, and a key given twice counts with its last value. The row
/// scales follow from the model. Throws `Error` "Ergebnisdatei ungültig:
/// <what>", naming the key; a number too large for a double names the key
/// of the top-level object it stands in, and a document that is no object
/// lacks "format".
Transformation ParseResultTransformation(std::string_view json);

/// Reads and parses the result file `fileName` as `ParseResultTransformation`
/// does, a block at a time, so that the memory it needs does not grow with
/// the size of the file. A file that cannot be read gives the I/O error
/// texts; one that is not a regular file (a FIFO, a device) is refused with
/// "Keine reguläre Datei: <name>". Running out of memory throws
/// `std::bad_alloc`.
Transformation ReadResultTransformation(const std::string& fileName);

}  // namespace orthavion
