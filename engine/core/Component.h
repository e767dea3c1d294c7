#pragma once
// The base of everything attached to a scene object.

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class World;

/// A component belongs to one scene object. The engine calls its hooks (see docs/architecture.md for
/// the frame order); every hook may throw: the exception is logged and the frame goes on.
class Component : public Entity {
  public:
    Component() = default;
    ~Component() override = default;

    /// @return the scene object this component is on
    SceneObject& gameObject() const { return *object_; }
    /// @return the object's transform
    Transform& transform() const;
    /// @return the registered class name (or "Component" for unregistered classes)
    const std::string& className() const;

    // enabling
    bool enabled() const { return enabled_; }
    /// Enable or disable; runs the enable or disable hook when the object is active in the hierarchy.
    void setEnabled(bool enabled);
    /// @return enabled and the object active in the hierarchy (and not removed)
    bool isActiveAndEnabled() const;

    // lookups on the own object
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // timed routines
    /// Start a routine owned by this component; it runs at once up to its first wait.
    /// @return its handle, or an empty handle when the routine finished at once
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    /// Call a registered named operation of this component after a delay of scaled time.
    /// Unknown names are logged as errors.
    void invoke(const std::string& operation, float delay);
    void cancelInvoke(const std::string& operation);

    // hooks
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    /// other is null when the other collider was removed (its contact ends with this exit).
    virtual void onTriggerExit(Collider* other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onCollisionStay(const Collision& collision) {}
    virtual void onCollisionExit(const Collision& collision) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}

    /// Whether the engine ticks this class every frame (a performance hint; all hooks still run).
    virtual bool wantsTicks() const { return true; }

  private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const std::string* className_ = nullptr;
    std::uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; ///< the enable hook ran and the disable hook has not yet
    bool startQueued_ = false;
};

} // namespace engine

#include "engine/core/SceneObject.h"
