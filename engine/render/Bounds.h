#pragma once
// Bounding volumes for visibility tests.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// An axis-aligned box, given by its corners.
struct Aabb {
    glm::vec3 min{0.0f}; ///< the corner with the smallest coordinates
    glm::vec3 max{0.0f}; ///< the corner with the largest coordinates

    /// @return the point midway between the corners
    glm::vec3 center() const { return (min + max) * 0.5f; }
    /// @return half the size along each axis
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    /// @return the axis-aligned box around this box after the transform (for model-to-world bounds)
    Aabb transformed(const glm::mat4& m) const;
};

/// A sphere, given by centre and radius.
struct BoundingSphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f; ///< same units as center, >= 0
};

inline Aabb Aabb::transformed(const glm::mat4& m) const {
    glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    glm::vec3 e = extents();
    glm::vec3 r(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (int col = 0; col < 3; ++col)
            r[axis] += glm::abs(m[col][axis]) * e[col];
    return Aabb{c - r, c + r};
}

} // namespace engine
