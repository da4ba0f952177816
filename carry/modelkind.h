#pragma once
// What kind of model or scan a file holds, for a window that carries any of
// them through one field.

#include <string>

namespace orthavion {

/// The formats a model field takes.
enum class ModelKind { Obj, Ply, Las, Cloud };

/// The kind of the file `fileName`, by its first bytes: "LASF" a LAS file
/// (a compressed one too: its command refuses it), "ply" and a line end a
/// PLY file; otherwise a text whose first line that is neither blank nor a
/// comment ("#") begins with a number an ASCII point cloud, any other an
/// OBJ model. A file that is no regular file (a pipe: its bytes can be read
/// only once) or cannot be read is known by its extension (.las, .laz,
/// .ply, .xyz, .pts, .asc; anything else OBJ); its command then says what
/// is wrong with it.
ModelKind RecognizeModel(const std::string& fileName);

}  // namespace orthavion
