#pragma once
// Keeps the physics world in step with the scene: creates bodies and colliders for components, moves
// kinematic bodies and static colliders to their transforms, steps, writes dynamic poses back, and
// hands contacts to the components of both parties (and of an ancestor's body).

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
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
    /// @return the collider component of a physics collider id, or null
    Collider* colliderOf(physics::ColliderId id) const;

  private:
    /// Log a physics error against the component, once per component and message.
    void reportOnce(const Component& c, const char* kind, const std::string& what);
    void sync();
    void syncBody(Rigidbody& b);
    void syncCollider(Collider& c);
    void writeBack();
    void dispatch(const std::vector<physics::ContactEvent>& events);

    std::unique_ptr<physics::PhysicsWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::set<std::pair<std::uint64_t, std::string>> reported_; ///< errors already logged, by component
    static PhysicsSystem* current_;
};

} // namespace engine
