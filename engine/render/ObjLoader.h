#pragma once
// Wavefront OBJ meshes: positions, texture coordinates, normals and polygon faces.
//
// OBJ files are right-handed (as modelling tools write them); loading mirrors X and reverses the
// winding so that a model looks the same in our left-handed world. Faces with more than three
// corners are split into a fan. Missing normals become flat face normals. Groups, objects,
// smoothing groups, materials and lines are skipped.

#include "MeshData.h"

#include <string>

namespace engine {

/// Read an OBJ file. @throw RenderError "<file>:<line>: <what was expected>" or "<file>: cannot open"
MeshData loadObj(const std::string& path);
/// Read OBJ text; `source` names it in error messages. @throw RenderError as loadObj
MeshData parseObj(const std::string& text, const std::string& source);

} // namespace engine
