#pragma once
// Triangle meshes on the CPU side: what primitives and OBJ files produce and the renderer uploads.

#include "Bounds.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

/// One corner of a triangle.
struct Vertex {
    glm::vec3 position{0.0f};           ///< model space
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; ///< unit, model space
    glm::vec2 uv{0.0f};                 ///< (0, 0) is the bottom-left of a texture image
};

/// An indexed triangle list. Front faces: for a triangle (a, b, c), cross(b - a, c - a) points out of
/// the surface (in the left-handed world that is clockwise as seen from the front).
struct MeshData {
    std::vector<Vertex> vertices;       ///< shared by the triangles that index them
    std::vector<std::uint32_t> indices; ///< three per triangle, each below vertices.size() (unchecked)

    /// @return the box around all vertices (a zero box at the origin for an empty mesh)
    Aabb bounds() const;
    /// Turn every triangle so that its front matches the average normal of its corners.
    void orientTrianglesToNormals();
};

} // namespace engine
