#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Ids.h"
#include "engine/physics/Pose.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class PhysicsSystem;

enum class ForceMode {
    Force,          ///< continuous: N over the next step
    Impulse,        ///< instantaneous: N·s
    VelocityChange, ///< instantaneous: m/s, whatever the mass
    Acceleration    ///< continuous: m/s², whatever the mass
};

/// A rigid body. Kinematic bodies follow their transform; dynamic bodies drive it.
class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f; ///< fraction of velocity lost per second
    float angularDrag = 0.05f;

    /// Switch between kinematic and dynamic at run time.
    void setKinematic(bool kinematic);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const; ///< rad/s
    void setAngularVelocity(const glm::vec3& v);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Torque about world axes (N·m; with Impulse, N·m·s).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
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
