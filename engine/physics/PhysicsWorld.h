#pragma once
// A rigid-body world on Bullet: bodies, colliders on 32 layers, fixed steps that return contact events,
// and ray casts. Self-contained: it knows nothing of scene objects; the glue layer maps its objects to
// BodyId / ColliderId and back (userData helps).
//
// Threading: none; one world is used from one thread. Every call between two steps is safe, including
// calls made while dispatching the events a step returned (the world is never iterated by the caller).

#include "engine/physics/BodyDesc.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/Ids.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsError.h"
#include "engine/physics/Pose.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/Shape.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::physics {

namespace internal {
struct WorldImpl;
}

/// Non-copyable owner of a Bullet discrete dynamics world and of everything created in it.
/// Calls taking a stale or empty handle throw PhysicsError; isAlive never throws.
class PhysicsWorld {
  public:
    /// A world with gravity (0, -9.81, 0) and the given layers (default: all collide).
    explicit PhysicsWorld(const LayerSettings& layers = LayerSettings());
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // world settings

    /// Gravity in m/s² for dynamic bodies that use it.
    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const;
    /// Replace the layer names and matrix; existing pairs are re-filtered on the next step.
    void setLayers(const LayerSettings& layers);
    const LayerSettings& layers() const;

    // bodies

    /// @return the new body (no colliders yet). @throws PhysicsError on a non-positive mass or bad pose
    BodyId createBody(const BodyDesc& desc);
    /// Remove a body. Its colliders stay, as static colliders with no body, at their current world pose.
    void removeBody(BodyId body);
    /// @return true while the body exists (false for removed and empty handles)
    bool isAlive(BodyId body) const;

    BodyKind kind(BodyId body) const;
    /// Switch kind at run time. To kinematic: the body stops and from then follows setPose. To dynamic:
    /// it keeps the velocity it had (a kinematic body's velocity is that of its last step's motion).
    void setKind(BodyId body, BodyKind kind);
    /// setKind(Kinematic) or setKind(Dynamic).
    void setKinematic(BodyId body, bool kinematic);
    bool isKinematic(BodyId body) const;

    float mass(BodyId body) const;
    /// @throws PhysicsError on a non-positive mass
    void setMass(BodyId body, float mass);
    bool usesGravity(BodyId body) const;
    void setUseGravity(BodyId body, bool useGravity);
    /// Damping as the fraction of (angular) velocity lost per second, each in [0, 1].
    void setDamping(BodyId body, float linear, float angular);
    std::uint64_t userData(BodyId body) const;
    void setUserData(BodyId body, std::uint64_t userData);
    /// @return the colliders attached to the body, in the order they were attached
    std::vector<ColliderId> colliders(BodyId body) const;

    // body pose

    /// @return the world pose: after a step for dynamic bodies, the last pose set for kinematic ones
    Pose pose(BodyId body) const;
    /// Kinematic: the pose to reach by the end of the next step (swept, so it pushes dynamic bodies and
    /// gets the velocity of that motion). Dynamic and static: moved there at once, velocity kept.
    void setPose(BodyId body, const Pose& pose);
    /// Move at once to the pose, with no sweep: a kinematic body gets no velocity from this move.
    /// A dynamic body wakes.
    void teleport(BodyId body, const Pose& pose);
    /// Dynamic: replace the pose by a rounding of it (the glue writes a body's pose into its transform
    /// and reads it back) without waking the body; velocity kept. Other kinds: as teleport.
    void adjustPose(BodyId body, const Pose& pose);
    /// @return true when a dynamic body slept through the whole last step (its pose did not change in
    ///         it); false for awake bodies and other kinds. A resting dynamic body falls asleep after
    ///         about 2 s below Bullet's speed thresholds; teleport, velocity, forces, impulses, a contact
    ///         with a moving body and any change of a collider wake it.
    bool isSleeping(BodyId body) const;
    /// How still a dynamic body must stay, and for how long, before it falls asleep: no point of it faster
    /// than `speed` m/s (by default 0.8; its turning limit follows from its reach, see docs/physics.md) for
    /// `seconds` (by default 2). Kept across changes of kind.
    /// @throws PhysicsError for a speed or a time that is not finite and positive
    void setSleepRule(BodyId body, float speed, float seconds);
    /// How many passes the solver makes over the body's island (its joints and contacts) each step: an
    /// island whose every dynamic body asks for fewer than the world's 10 gets the most any of them asks
    /// for; 0 (the default) asks for the world's.
    /// @throws PhysicsError for a negative count
    void setSolverIterations(BodyId body, int iterations);

    // body motion

    /// @return m/s; for a kinematic body the velocity of its last step's motion; 0 for static bodies
    glm::vec3 linearVelocity(BodyId body) const;
    /// Dynamic bodies only (ignored for others, whose motion comes from their poses).
    void setLinearVelocity(BodyId body, const glm::vec3& velocity);
    /// @return rad/s about world axes, as linearVelocity
    glm::vec3 angularVelocity(BodyId body) const;
    void setAngularVelocity(BodyId body, const glm::vec3& velocity);
    /// Force in N at the centre of mass for the next step only (it accumulates until then). Dynamic only.
    void addForce(BodyId body, const glm::vec3& force);
    /// Torque in N·m about world axes for the next step only. Dynamic only.
    void addTorque(BodyId body, const glm::vec3& torque);
    /// Impulse in N·s at the centre of mass: the velocity changes at once by impulse / mass. Dynamic only.
    void addImpulse(BodyId body, const glm::vec3& impulse);
    /// Angular impulse in N·m·s: the angular velocity changes at once by inverse inertia × impulse.
    void addImpulseTorque(BodyId body, const glm::vec3& impulse);

    // colliders

    /// @return the new collider. @throws PhysicsError on a bad shape, layer, pose or a dead body
    ColliderId createCollider(const ColliderDesc& desc);
    /// Remove a collider; its ongoing contacts end with exit events on the next step (see docs/physics.md).
    void removeCollider(ColliderId collider);
    /// @return true while the collider exists (false for removed and empty handles)
    bool isAlive(ColliderId collider) const;

    /// @return the body it is part of, or an empty handle for a static collider with no body
    BodyId body(ColliderId collider) const;
    /// Attach to another body (or to none: an empty handle) with a pose relative to it (world if none).
    void setBody(ColliderId collider, BodyId body, const Pose& pose);
    /// @return the pose as set: relative to its body, or in world space without one
    Pose colliderPose(ColliderId collider) const;
    /// Set the pose relative to its body, or in world space without one (a road piece moved by the glue).
    void setColliderPose(ColliderId collider, const Pose& pose);
    /// @return the collider's world pose now
    Pose colliderWorldPose(ColliderId collider) const;

    Shape shape(ColliderId collider) const;
    void setShape(ColliderId collider, const Shape& shape);
    glm::vec3 scale(ColliderId collider) const;
    void setScale(ColliderId collider, const glm::vec3& scale);
    bool isTrigger(ColliderId collider) const;
    void setTrigger(ColliderId collider, bool isTrigger);
    bool isEnabled(ColliderId collider) const;
    /// Disabling ends the collider's contacts (exit events on the next step) and hides it from rays.
    void setEnabled(ColliderId collider, bool enabled);
    int layer(ColliderId collider) const;
    /// @throws PhysicsError when layer is outside 0..31
    void setLayer(ColliderId collider, int layer);
    std::uint64_t userData(ColliderId collider) const;
    void setUserData(ColliderId collider, std::uint64_t userData);

    /// @return false once the collider was removed or disabled since the last step began: the glue then
    ///         skips the collider's remaining events of the step it is dispatching. Never throws.
    bool receivesEvents(ColliderId collider) const;

    // joints

    /// Join a body to another (or to a fixed point in the world). A joint works while at least one of
    /// its bodies is dynamic and rests otherwise (kinematic bodies follow their poses and carry it);
    /// it comes back by itself when a body turns dynamic again. Removing either body removes the joint.
    /// @return the new joint. @throws PhysicsError on a bad description (see JointDesc)
    JointId createJoint(const JointDesc& desc);
    /// Remove a joint; its bodies move freely from the next step. @throws PhysicsError on a stale handle
    void removeJoint(JointId joint);
    /// @return true while the joint exists (false for removed and empty handles, and once a body of it
    ///         was removed)
    bool isAlive(JointId joint) const;
    /// @return the joint's current angle in radians: a hinge's turn about its axis, a cone-twist's
    ///         twist about its axis (0 at rest). @throws PhysicsError on a stale handle
    float jointAngle(JointId joint) const;
    /// @return whether the joint takes part in the steps: false while neither body is dynamic
    bool isJointActive(JointId joint) const;

    // stepping

    /// Advance exactly dt seconds (dt > 0) and return the step's contact events, sorted by (kind, a, b)
    /// with kinds in ContactKind order. Contacts are found at the start of the step, after kinematic
    /// bodies reach their new poses and before dynamic ones move (docs/physics.md).
    /// @throws PhysicsError when dt is not positive
    std::vector<ContactEvent> step(float dt);

    // queries

    /// @return the closest collider hit within maxDistance on the mask's layers (disabled colliders
    ///         never; triggers only when hitTriggers), or nothing. @throws PhysicsError on a zero direction
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
    /// @return every collider hit, by distance (ties by collider id), one hit per collider
    std::vector<RayHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

    // counts

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t jointCount() const;

  private:
    std::unique_ptr<internal::WorldImpl> impl_;
};

} // namespace engine::physics
