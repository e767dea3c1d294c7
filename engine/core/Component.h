#pragma once
// The base of everything attached to a scene object.

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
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
    /// A detached component: the accessors of its object may be used only once it is attached.
    Component() = default;
    ~Component() override = default;

    /// @return the scene object this component is on (attached components only)
    SceneObject& gameObject() const { return *object_; }
    /// @return the object's transform (attached components only)
    Transform& transform() const;
    /// @return the registered class name (or "Component" for unregistered classes); looked up once
    const std::string& className() const;

    // enabling

    /// @return the own enabled flag (true when created), whatever the object's activity
    bool enabled() const { return enabled_; }
    /// Enable or disable; runs the enable or disable hook when the object is active in the hierarchy
    /// (and the creation hooks first when they have not run yet). The same value again does nothing.
    void setEnabled(bool enabled);
    /// @return enabled and the object active in the hierarchy (and not removed)
    bool isActiveAndEnabled() const;

    // lookups on the own object (see SceneObject; removed components are skipped)

    /// @return the first live T on this object, or null
    template <class T> T* getComponent() const;
    /// @return the first live T on this object or its descendants, depth first (inactive ones only if
    ///         asked), or null
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    /// @return the first live T on this object or its ancestors, nearest first, or null
    template <class T> T* getComponentInParent() const;

    // timed routines (need a running World: InvalidOperationError otherwise)

    /// Start a routine owned by this component; it runs at once up to its first wait. A removed
    /// component or one whose object is inactive gets none (logged as an error).
    /// @return its handle, or an empty handle when the routine finished at once or was not started
    RoutineHandle startRoutine(Routine routine);
    /// Stop the routine with this handle (whichever component owns it) before its next resume; stale
    /// and empty handles are ignored.
    void stopRoutine(RoutineHandle handle);
    /// Stop every routine this component owns.
    void stopAllRoutines();

    /// Call a registered named operation of this component after delay seconds of scaled time (a
    /// negative delay counts as 0; due ones run after the routines of a frame, even when the component
    /// is disabled or its object inactive by then; a removed component's are dropped). Unknown names are
    /// logged as errors and nothing is scheduled.
    void invoke(const std::string& operation, float delay);
    /// Drop the pending invocations of this operation on this component; an empty name drops all of them.
    void cancelInvoke(const std::string& operation);

    // hooks (order and conditions: docs/architecture.md)

    /// Once, when the component first becomes part of an active object, even while disabled (before
    /// onEnable).
    virtual void awake() {}
    /// Each time the component becomes active and enabled.
    virtual void onEnable() {}
    /// Once, before the first frame tick in which the component is active and enabled.
    virtual void start() {}
    /// Every frame while active and enabled, once start ran (after physics, in creation order).
    virtual void update() {}
    /// Every frame as update, after routines and tweens and before rendering.
    virtual void lateUpdate() {}
    /// Every physics step as update; Time::deltaTime() is the physics step here.
    virtual void fixedUpdate() {}
    /// Each time the component stops being active and enabled, including on removal (before onDestroy).
    virtual void onDisable() {}
    /// Once, when the removal of the component or its object is carried out at the end of the frame (or
    /// by World::flushRemovals); only when awake ran.
    virtual void onDestroy() {}
    // contacts: of a collider on this object, or of one on a child without its own body when this
    // object holds the body; called in the physics step, other is the other party's collider

    /// A trigger contact began.
    virtual void onTriggerEnter(Collider& other) {}
    /// A trigger contact goes on (once per physics step).
    virtual void onTriggerStay(Collider& other) {}
    /// A trigger contact ended (also when a party was removed or disabled); other is null when the
    /// other collider was removed.
    virtual void onTriggerExit(Collider* other) {}
    /// A solid contact began; collision describes the other party and the contact points.
    virtual void onCollisionEnter(const Collision& collision) {}
    /// A solid contact goes on (once per physics step).
    virtual void onCollisionStay(const Collision& collision) {}
    /// A solid contact ended (also when a party was removed or disabled).
    virtual void onCollisionExit(const Collision& collision) {}
    /// A mesh renderer on this object was drawn by a camera this frame and not the frame before.
    virtual void onBecameVisible() {}
    /// A mesh renderer on this object was drawn by no camera this frame after being drawn before.
    virtual void onBecameInvisible() {}

    /// Whether the world calls update, lateUpdate and fixedUpdate of this class (false skips them as a
    /// saving; every other hook still runs). Asked once, when the component is attached.
    virtual bool wantsTicks() const { return true; }

    /// The hooks a class may leave out, as bits of overriddenHooks(): a component enters the world's tick
    /// lists and the contact and visibility dispatch only for the hooks its class overrides.
    enum HookBits : std::uint8_t {
        kUpdateHook = 1,
        kLateUpdateHook = 2,
        kFixedUpdateHook = 4,
        kContactHooks = 8,     ///< any of the six trigger and collision callbacks
        kVisibilityHooks = 16, ///< onBecameVisible or onBecameInvisible
        kAllHooks = 31,
    };
    /// @return the class id of this component's C++ type (ClassRegistry::idOf), looked up once
    std::uint32_t classId() const {
        if (classId_ == kNoClassId) const_cast<Component*>(this)->lookUpClass();
        return classId_;
    }
    /// @return the HookBits its class overrides (all of them for a class the registry has not seen
    ///         through ClassBuilder or addComponent); the tick bits are cleared when wantsTicks() is false
    std::uint8_t overriddenHooks() const {
        if (classId_ == kNoClassId) const_cast<Component*>(this)->lookUpClass();
        return hooks_;
    }

  private:
    friend class World;
    friend class SceneObject;
    static constexpr std::uint32_t kNoClassId = 0xffffffffu;
    void lookUpClass();
    /// Take the class id and the hooks of its class (less the ticks when wantsTicks() says so).
    void setClass(std::uint32_t id, std::uint8_t hooks);
    SceneObject* object_ = nullptr;
    std::uint32_t classId_ = kNoClassId;
    std::uint8_t hooks_ = kAllHooks;
    const std::string* className_ = nullptr;
    std::uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; ///< the enable hook ran and the disable hook has not yet
    bool startQueued_ = false;
};

/// @return the HookBits that T overrides (found at compile time: a hook T does not declare, nor any
///         base between it and Component, names Component's own)
template <class T> constexpr std::uint8_t hooksOverriddenBy() {
    using Plain = void (Component::*)();
    std::uint8_t h = 0;
    if (!std::is_same_v<decltype(&T::update), Plain>) h |= Component::kUpdateHook;
    if (!std::is_same_v<decltype(&T::lateUpdate), Plain>) h |= Component::kLateUpdateHook;
    if (!std::is_same_v<decltype(&T::fixedUpdate), Plain>) h |= Component::kFixedUpdateHook;
    if (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider*)> ||
        !std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&T::onCollisionStay), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&T::onCollisionExit), void (Component::*)(const Collision&)>)
        h |= Component::kContactHooks;
    if (!std::is_same_v<decltype(&T::onBecameVisible), Plain> ||
        !std::is_same_v<decltype(&T::onBecameInvisible), Plain>)
        h |= Component::kVisibilityHooks;
    return h;
}

/// Note which hooks (Component::HookBits) a C++ type overrides (ClassRegistry::noteHooks).
/// @return its class id
std::uint32_t noteClassHooks(std::type_index type, std::uint8_t hooks);

/// @return the class id of T (see ClassRegistry::idOf), noting the hooks T overrides on first use
template <class T> std::uint32_t classIdOf() {
    static const std::uint32_t id = noteClassHooks(typeid(T), hooksOverriddenBy<T>());
    return id;
}

/// A type check by class id instead of dynamic_cast: the answer for each pair of T and a component's
/// C++ type is worked out once by dynamic_cast and kept (the offset of the T inside such an object is
/// fixed), so later checks are a table read.
/// @return the component as a T, or null when it is none (or null)
template <class T> T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        struct Answer {
            std::ptrdiff_t offset = 0;
            std::int8_t state = 0; ///< 0 not asked yet, 1 a T at offset, -1 not a T
        };
        static std::vector<Answer> answers;
        const std::uint32_t id = c->classId();
        if (id >= answers.size()) answers.resize(id + 1);
        Answer& a = answers[id];
        if (a.state == 0) {
            T* t = dynamic_cast<T*>(c);
            a.state = t ? 1 : -1;
            if (t) a.offset = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
            return t;
        }
        return a.state > 0 ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset) : nullptr;
    }
}

} // namespace engine

#include "engine/core/SceneObject.h"
