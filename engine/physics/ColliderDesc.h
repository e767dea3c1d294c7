#pragma once
// What a collider is made from: PhysicsWorld::createCollider takes one of these.

#include "engine/physics/Ids.h"
#include "engine/physics/Pose.h"
#include "engine/physics/Shape.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine::physics {

/// The starting state of a collider. createCollider throws PhysicsError for a bad shape size, a layer
/// outside 0..31, a non-finite pose or a body handle that is stale.
struct ColliderDesc {
    Shape shape = BoxShape{};   ///< size in metres before scale
    BodyId body;                ///< the body it is part of; none = a static collider placed from outside
    Pose pose;                  ///< relative to the body when it has one, else in world space
    glm::vec3 scale{1.0f};      ///< multiplies the shape's size (not the pose); signs are ignored
    bool isTrigger = false;     ///< reports overlaps, never pushes or is pushed
    bool enabled = true;        ///< a disabled collider neither touches nor is hit by rays
    int layer = 0;              ///< 0..31
    std::uint64_t userData = 0; ///< opaque to the world; for the glue layer
};

} // namespace engine::physics
