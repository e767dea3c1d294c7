#pragma once
// Colliders and rigid bodies as scene components, on top of the physics world.

#include "engine/core/Component.h"
#include "engine/physics/Ids.h"
#include "engine/physics/Pose.h"
#include "engine/physics/Shape.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Rigidbody;
class PhysicsSystem;

/// A collider: its shape sits at `center` in the object's space and scales with the object.
/// Its layer is the object's layer. A trigger reports overlaps and never pushes.
class Collider : public Component {
  public:
    bool isTrigger = false; ///< overlaps only (trigger callbacks); followed every physics step
    glm::vec3 center{0.0f}; ///< where the shape sits, in the object's local space; followed every step

    /// @return the body it moves with: a Rigidbody on its object or the nearest ancestor, or null
    Rigidbody* attachedRigidbody() const;
    /// @return the world-space centre of the collider
    glm::vec3 worldCenter() const;

    /// Register with the running physics system; the physics collider is made on its next step.
    void onEnable() override;
    /// Disable the physics collider: its contacts end on the next step and rays no longer hit it.
    void onDisable() override;
    /// Remove the physics collider from the world.
    void onDestroy() override;
    /// @return false: colliders need no per-frame tick
    bool wantsTicks() const override { return false; }

  protected:
    friend class PhysicsSystem;
    /// The shape before the object's scale, with sizes raised to at least 1e-4 m. Read once, when the
    /// physics collider is made.
    virtual physics::Shape shape() const = 0;
    physics::ColliderId id_;
    bool registered_ = false;

  private:
    // What the physics world was last given: the glue calls the world only when one of these changes.
    bool active_ = false;          ///< between onEnable and onDisable
    std::uint64_t stamp_ = 0;      ///< the largest transform change stamp up the parent chain, 0 = resync
    std::uint64_t attachment_ = 0; ///< the glue's attachment count when body_ was found
    std::uint64_t chain_ = 0;      ///< the largest parent stamp up the chain when body_ was found
    std::uint64_t scaleChain_ = 0; ///< the largest scale stamp up the chain when pose_ and scale_ were made
    Rigidbody* body_ = nullptr;    ///< the body it moves with
    SceneObject* bodyObject_ = nullptr; ///< the body's object when it is not this collider's own
    physics::BodyId bodyId_;
    physics::Pose pose_;
    glm::vec3 center_{0.0f};
    glm::vec3 scale_{1.0f};
    physics::Shape shape_;
    bool trigger_ = false;
    int layer_ = 0;
    bool enabledSent_ = false;
};

/// A box collider.
class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f}; ///< full edge lengths in local units; read when the physics collider is made

  protected:
    physics::Shape shape() const override;
};

/// A sphere collider; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f; ///< local units; read when the physics collider is made

  protected:
    physics::Shape shape() const override;
};

/// A capsule collider along one local axis.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f; ///< local units; read when the physics collider is made
    float height = 2.0f; ///< tip to tip, caps included; read when the physics collider is made
    int direction = 1;   ///< 0 = X, 1 = Y, 2 = Z (any other value counts as Y)

  protected:
    physics::Shape shape() const override;
};

/// One solid contact as a callback sees it: the other party and how they touched.
struct ContactPointInfo {
    glm::vec3 point{0.0f};   ///< world space, midway between the two surfaces
    glm::vec3 normal{0.0f};  ///< unit, pointing from the other collider towards this one
    float separation = 0.0f; ///< metres between the surfaces; negative when penetrating
};

/// What a collision callback receives about the other party of a solid contact.
struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    SceneObject* gameObject = nullptr; ///< the other collider's own object
    Rigidbody* rigidbody = nullptr;    ///< the other collider's body, or null
    glm::vec3 relativeVelocity{0.0f};  ///< m/s: this collider's body minus the other's, at the step's start
    float impulse = 0.0f;              ///< N·s: total normal impulse of the reported points in this step
    std::vector<ContactPointInfo> contacts; ///< up to four points; empty on exit
};

} // namespace engine
