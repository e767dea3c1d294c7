#pragma once
// Keeps the physics world in step with the scene: creates bodies and colliders for components, moves
// kinematic bodies and static colliders to their transforms, steps, writes dynamic poses back, and
// hands contacts to the components of both parties (and of an ancestor's body).

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/components/Collider.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Joint;
class Rigidbody;

/// The physics system of the world; the latest one made is current() until it is destroyed. Owns its
/// PhysicsWorld; non-copyable.
class PhysicsSystem : public System {
  public:
    /// Layers come from assets/resources/Layers.json when it exists (else all layers collide); a
    /// malformed file is logged and the default layers are used. Becomes current().
    PhysicsSystem();
    /// A system with these layers; their names are published to the scene's layer names. Becomes
    /// current().
    explicit PhysicsSystem(const physics::LayerSettings& layers);
    /// Forgets every component's physics ids; current() is null afterwards if it was this one.
    ~PhysicsSystem() override;

    /// @return the running physics system, or null
    static PhysicsSystem* current();
    /// @return the world it steps; bodies and colliders in it belong to the components
    physics::PhysicsWorld& world() { return *world_; }

    /// Note the kinematic bodies whose transforms moved since the last frame, so their move is spread
    /// over this frame's physics steps.
    void frameStart() override;
    /// Sync bodies and colliders with their components, step dt seconds, write dynamic poses back to
    /// their transforms, then call the contact callbacks. A failed step is logged and skipped.
    void physicsStep(float dt) override;
    /// Does nothing: components remove their own bodies and colliders when destroyed.
    void sceneUnloading() override;

    // used by the components
    /// Register the collider (once) and match its physics collider's enabled state.
    void add(Collider& c);
    /// Remove the collider's physics collider (if any) and forget the component.
    void remove(Collider& c);
    /// Register the body (once); its physics body is made by the next step or by ensureBody.
    void add(Rigidbody& b);
    /// Remove the body's physics body (if any; its colliders become static) and forget the component.
    void remove(Rigidbody& b);
    /// Create the body now if it does not exist yet.
    /// @return its id; empty when the component is destroyed or its object inactive
    physics::BodyId ensureBody(Rigidbody& b);
    /// Enable or disable the collider's physics collider to match isActiveAndEnabled (no-op without one).
    void syncEnabled(Collider& c);
    /// Register the joint (once); its physics joint is made by the next step once both bodies exist.
    void add(Joint& j);
    /// Remove the joint's physics joint (if any) and forget the component.
    void remove(Joint& j);
    /// Remove the joint's physics joint (if any); it is made again when the joint is enabled.
    void dropJoint(Joint& j);
    /// A body was switched on or off: colliders look for their body again at the next step.
    void bodyChanged() { ++attachment_; }
    /// @return the collider component of a physics collider id, or null
    Collider* colliderOf(physics::ColliderId id) const;

  private:
    /// Log a physics error against the component, once per component and message.
    void reportOnce(const Component& c, const char* kind, const std::string& what);
    void sync();
    void syncBody(Rigidbody& b);
    void syncCollider(Collider& c);
    void syncJoint(Joint& j);
    void writeBack();
    void dispatch(const std::vector<physics::ContactEvent>& events);
    void deliver(const physics::ContactEvent& event, Collider& self, Collider* other, bool mirrored);

    std::unique_ptr<physics::PhysicsWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    /// Grows whenever a body comes, goes, is switched on or off: colliders then look for their body again.
    std::uint64_t attachment_ = 1;
    Collision collision_; ///< filled for each solid contact event (its point list keeps its storage)
    std::set<std::pair<std::uint64_t, std::string>> reported_; ///< errors already logged, by component
    static PhysicsSystem* current_;
};

} // namespace engine
