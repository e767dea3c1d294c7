#pragma once
// Keeps the physics world in step with the scene: creates bodies and colliders for components, moves
// kinematic bodies and static colliders to their transforms, steps, writes dynamic poses back, and
// hands contacts to the components of both parties (and of an ancestor's body).

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/components/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem : public System {
  public:
    /// Layers come from assets/resources/Layers.json when it exists (else all layers collide).
    PhysicsSystem();
    explicit PhysicsSystem(const physics::LayerSettings& layers);
    ~PhysicsSystem() override;

    /// @return the running physics system, or null
    static PhysicsSystem* current();
    physics::PhysicsWorld& world() { return *world_; }

    void frameStart() override;
    void physicsStep(float dt) override;
    void sceneUnloading() override;

    // used by the components
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    /// Create the body now if it does not exist yet. @return its id (empty when the body is inactive)
    physics::BodyId ensureBody(Rigidbody& b);
    void syncEnabled(Collider& c);
    /// A body was switched on or off: colliders look for their body again at the next step.
    void bodyChanged() { ++attachment_; }
    /// @return the collider component of a physics collider id, or null
    Collider* colliderOf(physics::ColliderId id) const;

  private:
    void sync();
    void syncBody(Rigidbody& b);
    void syncCollider(Collider& c);
    void writeBack();
    void dispatch(const std::vector<physics::ContactEvent>& events);
    void deliver(const physics::ContactEvent& event, Collider& self, Collider* other, bool mirrored);

    std::unique_ptr<physics::PhysicsWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    /// Grows whenever a body comes, goes, is switched on or off: colliders then look for their body again.
    std::uint64_t attachment_ = 1;
    Collision collision_; ///< filled for each solid contact event (its point list keeps its storage)
    static PhysicsSystem* current_;
};

} // namespace engine
