/*
 * Builds Bullet shapes whose dimensions already include the scale, together with their volume.
 * bakeShape cleans the scale and lets Baker pick the overload for the shape held in the variant.
 * validateShape is a separate check that bakeShape does not run, so the numbers must have been
 * checked beforehand.
 */
#include "engine/physics/internal/ShapeBaking.h"

#include "engine/physics/PhysicsError.h"
#include "engine/physics/internal/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::physics::internal {

namespace {

// Applied twice: to each scale component in bakeShape, then to each finished half extent or radius
// in Baker.
constexpr float kMinSize = 1.0e-4f;
// Bullet rounds a box's edges by its margin in most narrow-phase tests; a small margin keeps trigger
// edges within a few millimetres of where they are drawn.
constexpr float kBoxMargin = 0.01f;
constexpr float kBoxMarginFraction = 0.1f; // of the smallest half extent, for small boxes

float sphereVolume(float radius) {
    return 4.0f / 3.0f * glm::pi<float>() * radius * radius * radius;
}

// Expects a scale that is already positive on each axis, as bakeShape prepares it.
struct Baker {
    glm::vec3 scale;

    BakedShape operator()(const BoxShape& box) const {
        const glm::vec3 half = glm::max(box.halfExtents * scale, glm::vec3(kMinSize));
        auto shape = std::make_shared<btBoxShape>(toBt(half));
        // A smallest half extent of 0.02 gives a margin of 0.002; from 0.1 upwards the margin
        // stays at 0.01.
        shape->setMargin(std::min(kBoxMargin, kBoxMarginFraction * std::min({half.x, half.y, half.z})));
        return {std::move(shape), 8.0f * half.x * half.y * half.z};
    }

    BakedShape operator()(const SphereShape& sphere) const {
        // The largest axis scale wins: radius 0.5 under scale (1, 2, 3) becomes 1.5.
        const float radius = std::max(sphere.radius * std::max({scale.x, scale.y, scale.z}), kMinSize);
        return {std::make_shared<btSphereShape>(radius), sphereVolume(radius)};
    }

    BakedShape operator()(const CapsuleShape& capsule) const {
        const int axis = static_cast<int>(capsule.axis);
        const float along = scale[axis];
        // The two axes other than the capsule's own: for Y (1) these are 2 and 0. The larger one
        // scales the radius, so the cross-section stays round.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = std::max(capsule.radius * across, kMinSize);
        // The height includes both caps, while Bullet takes only the length between the cap
        // centres. Height 2 and radius 0.5 leave 1. If scaling across raises the radius to 1.5, 2
        // - 3 is clamped to 0 and the capsule becomes a sphere, taller than the scaled height.
        const float cylinder = std::max(capsule.height * along - 2.0f * radius, 0.0f);
        const float volume = sphereVolume(radius) + glm::pi<float>() * radius * radius * cylinder;
        switch (capsule.axis) {
        case CapsuleAxis::X:
            return {std::make_shared<btCapsuleShapeX>(radius, cylinder), volume};
        case CapsuleAxis::Y:
            return {std::make_shared<btCapsuleShape>(radius, cylinder), volume};
        case CapsuleAxis::Z:
            return {std::make_shared<btCapsuleShapeZ>(radius, cylinder), volume};
        }
        throw PhysicsError("capsule axis must be X, Y or Z");
    }
};

bool positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

void validateShape(const Shape& shape) {
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        if (!positive(box->halfExtents.x) || !positive(box->halfExtents.y) || !positive(box->halfExtents.z))
            throw PhysicsError("box half extents must be finite and > 0");
    } else if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
        if (!positive(sphere->radius)) throw PhysicsError("sphere radius must be finite and > 0");
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
        if (!positive(capsule->radius)) throw PhysicsError("capsule radius must be finite and > 0");
        // Zero is allowed, as is any height below twice the radius; baking then yields a sphere.
        if (!std::isfinite(capsule->height) || capsule->height < 0.0f)
            throw PhysicsError("capsule height must be finite and >= 0");
        // Baker uses this number to index the scale vector, so it has to be within 0..2.
        const int axis = static_cast<int>(capsule->axis);
        if (axis < 0 || axis > 2) throw PhysicsError("capsule axis must be X, Y or Z");
    }
}

BakedShape bakeShape(const Shape& shape, const glm::vec3& scale) {
    // A scale of (-2, 0, 1) becomes (2, 0.0001, 1), so a flattened axis still yields a thin solid
    // with a volume above zero.
    const glm::vec3 size = glm::max(glm::abs(scale), glm::vec3(kMinSize));
    return std::visit(Baker{size}, shape);
}

} // namespace engine::physics::internal
