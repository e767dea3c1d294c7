/*
 * Builds camera projection and view matrices, maps points between world space and window pixels,
 * and tests bounds against the view volume. Nothing here keeps state: a caller makes a projection
 * and a view, then hands both to the screen mapping or their product, projection * view, to the
 * visibility tests. Those turn the product into six planes and reject a bound once it lies wholly
 * behind one of them.
 */
#include "CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine {

glm::mat4 perspectiveProjection(float fovYDegrees, float aspect, float near, float far) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, near, far);
}

glm::mat4 orthographicProjection(float halfHeight, float aspect, float near, float far) {
    float halfWidth = halfHeight * aspect;
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, near, far);
}

glm::mat4 viewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // The conjugate equals the inverse only for a unit quaternion, so rotation must be normalised.
    // The translation is applied on the right, so a point is first moved by -position and then
    // rotated.
    glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
    return glm::translate(inverseRotation, -position);
}

glm::vec3 worldToScreen(const glm::vec3& point, const glm::mat4& view, const glm::mat4& projection,
                        const Viewport& viewport) {
    glm::vec4 eye = view * glm::vec4(point, 1.0f);
    glm::vec4 clip = projection * eye;
    // A perspective w is zero in the camera's own plane, where the division is skipped. Behind the
    // camera w is negative and mirrors x and y, so callers need the sign of the returned z.
    glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
    return {viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.width,
            viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.height, eye.z};
}

Ray screenPointToRay(const glm::vec2& screenPoint, const glm::mat4& view, const glm::mat4& projection,
                     const Viewport& viewport) {
    glm::vec2 ndc((screenPoint.x - viewport.x) / viewport.width * 2.0f - 1.0f,
                  (screenPoint.y - viewport.y) / viewport.height * 2.0f - 1.0f);
    glm::mat4 inverse = glm::inverse(projection * view);
    glm::vec4 near = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 far = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(near) / near.w;
    glm::vec3 b = glm::vec3(far) / far.w;
    return Ray{a, glm::normalize(b - a)};
}

Frustum Frustum::fromViewProjection(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is in clip space when -w <= x <= w, which gives r3 + r0 >= 0 and r3 - r0 >= 0; y and
    // z follow the same pattern.
    Frustum f{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
    for (glm::vec4& p : f.planes) {
        // Unit normals make the plane value a distance in world units, which the sphere test
        // compares with the radius.
        float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return f;
}

bool isVisible(const Aabb& b, const Frustum& frustum) {
    for (const glm::vec4& p : frustum.planes) {
        // The corner furthest along the plane's normal.
        glm::vec3 corner(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                         p.z >= 0 ? b.max.z : b.min.z);
        if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
    }
    return true;
}

bool isVisible(const BoundingSphere& s, const Frustum& frustum) {
    for (const glm::vec4& p : frustum.planes)
        if (glm::dot(glm::vec3(p), s.center) + p.w < -s.radius) return false;
    return true;
}

bool isVisible(const Aabb& worldBounds, const glm::mat4& viewProjection) {
    return isVisible(worldBounds, Frustum::fromViewProjection(viewProjection));
}

bool isVisible(const BoundingSphere& worldBounds, const glm::mat4& viewProjection) {
    return isVisible(worldBounds, Frustum::fromViewProjection(viewProjection));
}

} // namespace engine
