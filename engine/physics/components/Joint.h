#pragma once
// A joint between the rigid body of its object and a connected body, as a scene component.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Ids.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/Pose.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class PhysicsSystem;
class Rigidbody;

/// The common part of CharacterJoint and HingeJoint. The joint holds the Rigidbody on its own object to
/// `connectedBody` (or to the point of the world where it is, when that is empty): the two anchors stay
/// together and the body's turn against the connected one stays inside the limits. The limits are
/// measured from the rest pose: the pose of the two objects when the joint was created (its creation
/// hook; for a scene or template, as authored), taken again when connectedBody changes before the joint
/// is made. The physics joint is made at the next physics step once both bodies exist, works while one
/// of them is dynamic (a ragdoll's kinematic limbs follow their animation and the joint waits), and goes
/// with either body or with this component. Without a Rigidbody on its object it logs one error and
/// does nothing.
class Joint : public Component {
  public:
    Ref<Rigidbody> connectedBody;     ///< what the body hangs on; empty = a fixed point in the world
    glm::vec3 anchor{0.0f};           ///< the joint's point, in this object's local space (scales with it)
    glm::vec3 axis{1.0f, 0.0f, 0.0f}; ///< the joint's axis, in this object's local space (not zero)
    bool enableCollision = false;     ///< whether the two joined bodies still collide with each other

    /// Take the objects' current poses as the rest pose; the physics joint, if made, is made again from
    /// it at the next physics step.
    void captureRestPose();
    /// @return the physics joint, or an empty handle while it is not made
    physics::JointId jointId() const { return id_; }
    /// @return the joint's angle in degrees (a hinge's turn, a cone-twist's twist), 0 while not made
    float angle() const;

    /// Take the rest pose.
    void awake() override;
    /// Register with the running physics system; the physics joint is made on its next step.
    void onEnable() override;
    /// Remove the physics joint: the bodies move freely until it is enabled again.
    void onDisable() override;
    /// Remove the physics joint.
    void onDestroy() override;
    /// @return false: joints need no per-frame tick
    bool wantsTicks() const override { return false; }

  protected:
    /// Fill in the kind and limits of the description (bodies and frames are filled in by the system).
    virtual void describe(physics::JointDesc& desc) const = 0;
    /// @return the rotation whose X is `axis` and whose Y is as close to `secondary` as it can be
    static glm::quat frameRotation(const glm::vec3& axis, const glm::vec3& secondary);
    /// The Y axis of the joint's frame in local space (the swing axis of a cone-twist).
    virtual glm::vec3 secondaryAxis() const;

  private:
    friend class PhysicsSystem;
    physics::JointId id_;
    bool registered_ = false;
    bool active_ = false;
    bool hasRest_ = false;
    physics::Pose rest_;                       ///< this object's pose in the connected object's (or world)
    const Rigidbody* restConnected_ = nullptr; ///< the connected body rest_ was taken against
    const Rigidbody* madeFor_ = nullptr;       ///< the bodies the physics joint was made for
    const Rigidbody* madeConnected_ = nullptr;
    std::uint64_t attachment_ = 0; ///< the system's attachment count when last checked
    bool reported_ = false;
};

} // namespace engine
