#pragma once
// A rigid body as a scene component, on top of the physics world.

#include "engine/core/Component.h"
#include "engine/physics/Ids.h"
#include "engine/physics/Pose.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class PhysicsSystem;

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,          ///< continuous: N over the next step
    Impulse,        ///< instantaneous: N·s
    VelocityChange, ///< instantaneous: m/s, whatever the mass
    Acceleration    ///< continuous: m/s², whatever the mass
};

/// A rigid body. Kinematic bodies follow their transform; dynamic bodies drive it. Colliders on its
/// object and on descendants without a body of their own move with it. Without a running physics system
/// the calls below do nothing (velocity() then reads what setVelocity() stored). Calls that reach the
/// physics body throw physics::PhysicsError for a vector that is not finite.
class Rigidbody : public Component {
  public:
    float mass = 1.0f;         ///< kg; read when the physics body is made (not positive: 1)
    bool useGravity = true;    ///< read when the physics body is made
    bool isKinematic = false;  ///< followed every physics step (setKinematic switches at once)
    float drag = 0.0f;         ///< fraction of velocity lost per second (0..1); read when the body is made
    float angularDrag = 0.05f; ///< as drag, for angular velocity
    float sleepSpeed = 0.8f;   ///< m/s: resting means no point faster than this; read when the body is made
    float sleepTime = 2.0f;    ///< seconds of rest before the body falls asleep; read when the body is made
    int solverIterations = 0;  ///< the solver's passes over its island (0: the world's); read when made

    /// Switch between kinematic and dynamic at run time, making the physics body if needed.
    void setKinematic(bool kinematic);
    /// Set sleepSpeed and sleepTime and hand them to the physics body at once (making it if needed).
    /// @throws physics::PhysicsError for a value that is not finite and positive
    void setSleepRule(float speed, float seconds);
    /// Set solverIterations and hand it to the physics body at once (making it if needed); see
    /// physics::PhysicsWorld::setSolverIterations. @throws physics::PhysicsError for a negative count
    void setSolverIterations(int iterations);
    /// @return m/s; before the body exists, the velocity set for it (else 0)
    glm::vec3 velocity() const;
    /// Set the velocity in m/s; before the body exists it is kept and given to the body when made.
    void setVelocity(const glm::vec3& v);
    /// @return rad/s about world axes; 0 before the body exists
    glm::vec3 angularVelocity() const;
    /// Set rad/s about world axes, making the physics body if needed (ignored while kinematic).
    void setAngularVelocity(const glm::vec3& v);
    /// Push the body (units by mode). Ignored while kinematic or when the object is inactive.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Torque about world axes (N·m; with Impulse or VelocityChange, an angular impulse in N·m·s).
    /// Acceleration and VelocityChange are not scaled by inertia. Ignored while kinematic or inactive.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// @return true while the physics body sleeps: a dynamic body that came to rest and slept through the
    ///         whole last step (its transform is then left alone); false before the body exists
    bool isSleeping() const;
    /// @return the physics body, or an empty handle before it is made
    physics::BodyId bodyId() const { return id_; }

    /// Register with the running physics system; the body is made on its next step.
    void onEnable() override;
    /// Does nothing: the physics body stays and keeps moving while the component is disabled.
    void onDisable() override;
    /// Remove the physics body; its colliders stay in the world without it.
    void onDestroy() override;
    /// @return false: bodies need no per-frame tick
    bool wantsTicks() const override { return false; }

  private:
    friend class PhysicsSystem;
    physics::BodyId id_;
    bool registered_ = false;
    glm::vec3 pendingVelocity_{0.0f};
    bool hasPendingVelocity_ = false;

    // What the physics world was last given (see Collider).
    bool active_ = false; ///< between onEnable and onDisable
    bool kinematicSent_ = false;
    std::uint64_t stamp_ = 0; ///< the largest transform change stamp up the parent chain, 0 = resync
    physics::Pose sentPose_;  ///< kinematic: the last pose set
    physics::Pose nowPose_;   ///< kinematic: the transform's world pose when stamp_ was taken
    // A kinematic body moved outside the physics steps travels from pathFrom to pathTo over the frame's
    // steps; pathAt is where the path has got to.
    bool hasPath_ = false;
    physics::Pose pathAt_;
    physics::Pose pathTo_;
};

} // namespace engine
