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
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    /// @return the body it moves with: a Rigidbody on its object or the nearest ancestor, or null
    Rigidbody* attachedRigidbody() const;
    /// @return the world-space centre of the collider
    glm::vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    bool wantsTicks() const override { return false; }

  protected:
    friend class PhysicsSystem;
    /// The shape before the object's scale.
    virtual physics::Shape shape() const = 0;
    physics::ColliderId id_;
    bool registered_ = false;

  private:
    // What the physics world was last given: the glue calls the world only when one of these changes.
    bool active_ = false;          ///< between onEnable and onDisable
    std::uint64_t stamp_ = 0;      ///< the largest transform change stamp up the parent chain, 0 = resync
    std::uint64_t attachment_ = 0; ///< the glue's attachment count when body_ was found
    std::uint64_t chain_ = 0;      ///< the largest parent stamp up the chain when body_ was found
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

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};

  protected:
    physics::Shape shape() const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

  protected:
    physics::Shape shape() const override;
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1; ///< 0 = X, 1 = Y, 2 = Z

  protected:
    physics::Shape shape() const override;
};

/// One solid contact as a callback sees it: the other party and how they touched.
struct ContactPointInfo {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; ///< pointing from the other collider towards this one
    float separation = 0.0f;
};

struct Collision {
    Collider* collider = nullptr;      ///< the other collider
    SceneObject* gameObject = nullptr; ///< the other collider's own object
    Rigidbody* rigidbody = nullptr;    ///< the other collider's body, or null
    glm::vec3 relativeVelocity{0.0f};
    float impulse = 0.0f; ///< total normal impulse of this step
    std::vector<ContactPointInfo> contacts;
};

} // namespace engine
