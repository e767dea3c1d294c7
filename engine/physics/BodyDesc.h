#pragma once
// What a rigid body is made from: PhysicsWorld::createBody takes one of these.

#include "engine/physics/Pose.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine::physics {

/// How a body moves; switchable at run time with PhysicsWorld::setKind.
enum class BodyKind {
    Static,    ///< never moves by itself; moved only by setPose, at once
    Kinematic, ///< follows the poses set from outside, sweeping to each one over a step; pushes dynamic
               ///< bodies
    Dynamic,   ///< moved by the simulation: gravity, forces, impulses, contacts
};

/// The starting state of a body. createBody throws PhysicsError for a non-positive or non-finite mass,
/// a non-finite pose or velocity, or a zero rotation.
struct BodyDesc {
    BodyKind kind = BodyKind::Dynamic; ///< how it moves
    Pose pose;                         ///< world pose of the body's origin (which is its centre of mass)
    float mass = 1.0f;                 ///< kg, > 0; used while the body is dynamic
    bool useGravity = true;            ///< dynamic bodies only
    glm::vec3 linearVelocity{0.0f};    ///< m/s, dynamic bodies only
    glm::vec3 angularVelocity{0.0f};   ///< rad/s about world axes, dynamic bodies only
    float linearDamping = 0.0f;        ///< fraction of velocity lost per second, in [0, 1]
    float angularDamping = 0.0f;       ///< fraction of angular velocity lost per second, in [0, 1]
    std::uint64_t userData = 0;        ///< opaque to the world; for the glue layer
};

} // namespace engine::physics
