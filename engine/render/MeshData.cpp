/*
 * Computes a mesh's bounding box and sets its triangle winding from the vertex normals.
 */
#include "MeshData.h"

#include <glm/geometric.hpp>
#include <utility>

namespace engine {

Aabb MeshData::bounds() const {
    if (vertices.empty()) return Aabb{};
    Aabb b{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

void MeshData::orientTrianglesToNormals() {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex& a = vertices[indices[i]];
        const Vertex& b = vertices[indices[i + 1]];
        const Vertex& c = vertices[indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Only the sign matters, so the normals are summed, not averaged; swapping two corners
        // negates the cross product. A zero dot product leaves the triangle as it was.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
    }
}

} // namespace engine
