#pragma once
// Camera math that needs no GL context: projections, view matrices, screen mapping and frustum tests.
//
// World: left-handed, +X right, +Y up, +Z forward; a camera looks along its own +Z. Clip space is
// OpenGL's (depth -1..1). Screen: pixels, origin at the bottom-left of the window, y up.

#include "Bounds.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

namespace engine {

/// The part of the window a camera draws to, in pixels from the bottom-left corner.
struct Viewport {
    float x = 0.0f;      ///< left edge, pixels
    float y = 0.0f;      ///< bottom edge, pixels
    float width = 1.0f;  ///< pixels
    float height = 1.0f; ///< pixels
};

/// A half-line from an origin along a unit direction.
struct Ray {
    glm::vec3 origin{0.0f};                ///< world space
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; ///< unit length when made by screenPointToRay

    /// @return the point `distance` world units along the ray
    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

/// The six planes of a view volume, normals pointing inwards; a point p is inside plane i when
/// dot(planes[i].xyz, p) + planes[i].w >= 0. Order: left, right, bottom, top, near, far.
struct Frustum {
    std::array<glm::vec4, 6> planes; ///< xyz = unit inward normal, w = offset

    /// @return the planes of the volume that a view-projection matrix maps into clip space
    static Frustum fromViewProjection(const glm::mat4& viewProjection);
};

// matrices
/// @return a left-handed perspective projection (vertical field of view in degrees, width / height)
glm::mat4 perspectiveProjection(float fovYDegrees, float aspect, float near, float far);
/// @return a left-handed orthographic projection that shows `halfHeight` world units above and below the
/// centre
glm::mat4 orthographicProjection(float halfHeight, float aspect, float near, float far);
/// @return the view matrix of a camera at `position` with `rotation` (it looks along rotation * +Z)
glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation);

// screen mapping
/// Project a world point to the screen.
/// @return x, y in screen pixels and z = the point's depth along the camera's forward in world units
/// (negative behind the camera)
glm::vec3 worldToScreen(const glm::vec3& point, const glm::mat4& view, const glm::mat4& projection,
                        const Viewport& viewport);
/// @return the ray from the near plane through a screen point (pixels, bottom-left origin) into the scene
Ray screenPointToRay(const glm::vec2& screenPoint, const glm::mat4& view, const glm::mat4& projection,
                     const Viewport& viewport);

// visibility
/// @return true when some part of the box (world space) may lie inside the view volume (conservative)
bool isVisible(const Aabb& worldBounds, const glm::mat4& viewProjection);
/// @return as above, against planes already taken from a view-projection matrix
bool isVisible(const Aabb& worldBounds, const Frustum& frustum);
/// @return true when some part of the sphere (world space) lies inside the view volume (conservative)
bool isVisible(const BoundingSphere& worldBounds, const glm::mat4& viewProjection);
/// @return as above, against planes already taken from a view-projection matrix
bool isVisible(const BoundingSphere& worldBounds, const Frustum& frustum);

} // namespace engine
