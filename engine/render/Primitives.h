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
/// @return the triangles of a primitive, front faces outwards. Round ones (sphere, cylinder, capsule) have
/// `segments` around Y (rounded down to a multiple of 4, at least 4; a sphere has half as many rings):
/// 32 is the full detail, fewer serve objects that look small on the screen.
MeshData makePrimitive(Primitive primitive, int segments = 32);
/// @return true for the primitives whose detail `segments` changes (sphere, cylinder, capsule)
inline bool isRound(Primitive primitive) {
    return primitive == Primitive::Sphere || primitive == Primitive::Cylinder ||
           primitive == Primitive::Capsule;
}

} // namespace engine
