#pragma once
// Built-in meshes with the sizes designers expect.

#include "MeshData.h"

#include <optional>
#include <string_view>

namespace engine {

/// A built-in mesh. All are centred on the origin unless said otherwise.
enum class Primitive {
    Cube,     ///< 1 x 1 x 1
    Sphere,   ///< radius 0.5
    Cylinder, ///< height 2 along Y (y in -1..1), radius 0.5, with caps
    Capsule,  ///< height 2 along Y including the round ends, radius 0.5
    Plane,    ///< 10 x 10 on XZ facing +Y, 10 x 10 cells
    Quad      ///< 1 x 1 on XY, its front facing -Z (towards a camera looking along +Z)
};

/// @return the primitive named "cube", "sphere", "cylinder", "capsule", "plane" or "quad" (any case)
std::optional<Primitive> primitiveFromName(std::string_view name);
/// @return the lower-case name of a primitive
std::string_view primitiveName(Primitive primitive);
/// @return the triangles of a primitive, front faces outwards
MeshData makePrimitive(Primitive primitive);

} // namespace engine
