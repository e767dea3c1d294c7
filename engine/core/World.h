#pragma once
// The running world: scene objects, the frame loop, time, routines and named invocations.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A facility that takes part in the frame (physics, tweens, cameras, rendering). The world calls
/// the hooks at fixed points of the frame; see docs/architecture.md.
class System {
  public:
    virtual ~System() = default;
    /// Step 1: input for this frame.
    virtual void frameStart() {}
    /// Step 3: one physics step of dt seconds (after the physics ticks).
    virtual void physicsStep(float dt) {}
    /// Step 6: after routines and named invocations (tweens).
    virtual void afterRoutines(float scaledDt, float unscaledDt) {}
    /// Step 7: after the late ticks (cameras, then rendering).
    virtual void afterLateTicks() {}
    /// Step 8: after removals, before a requested scene load.
    virtual void endOfFrame() {}
    /// A scene load is about to replace the loaded scenes.
    virtual void sceneUnloading() {}
    /// Lower runs first within a step.
    virtual int order() const { return 0; }
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// @return the world that is running (the most recently constructed live one)
    static World& current();
    static bool exists();

    // objects
    /// Create an active, empty object in the active scene (or under parent, keeping local pose identity).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    /// Remove an object and its descendants: handles read empty at once, hooks run at the end of the frame.
    void destroy(SceneObject& object);
    /// Remove after a delay of scaled game time.
    void destroy(SceneObject& object, float delay);
    void destroy(Component& component);
    /// Run the removals requested so far now, outside the frame (tools and tests).
    void flushRemovals() { finalizeDestroyed(); }
    /// Keep the object (a root) across scene loads.
    void dontDestroyOnLoad(SceneObject& object);

    /// While suspended, attached components get no hooks; runCreationHooks runs them in order.
    void suspendHooks() { ++suspended_; }
    void resumeHooks() { --suspended_; }
    /// Run creation and enable hooks of these objects (in order) and their components.
    void runCreationHooks(const std::vector<SceneObject*>& objectsInOrder);

    // lookups (loaded scenes, creation order; active and enabled only unless includeInactive)
    template <class T> T* findFirst(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->isDestroyed() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->isDestroyed() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    /// @return the first active object with this exact name, or null
    SceneObject* findObject(const std::string& name) const;
    /// @return every live object, in creation order
    std::vector<SceneObject*> objects() const;
    /// @return every live root object, in creation order
    std::vector<SceneObject*> rootObjects() const;

    // frame loop
    /// Run one frame of unscaledDt seconds (steps 1 to 8).
    void frame(float unscaledDt);
    void addSystem(System* system);
    void removeSystem(System* system);
    template <class T> T* findSystem() const {
        for (System* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    /// @return true while the world is inside step 3 (physics)
    bool inPhysics() const { return inPhysics_; }
    /// @return inside a physics step: how many more physics steps this frame runs after it (the
    ///         physics glue spreads a kinematic body's move of the frame over them); else 0
    int physicsStepsLeft() const;

    // scenes
    /// Name of the active scene.
    const std::string& activeSceneName() const { return sceneName_; }
    int activeSceneId() const { return sceneId_; }
    /// Ask for a scene load at the end of this frame; the loader creates the new scene's objects.
    /// One load at a time: a request while another is pending is logged and refused (false).
    bool requestSceneLoad(std::string name, std::function<void()> loader);
    bool sceneLoadPending() const { return static_cast<bool>(pendingLoader_); }
    /// Unload every object of the loaded scenes except the surviving ones, then start a new scene.
    /// Every load restores the time scale to 1 and the physics step to its default.
    void replaceScene(const std::string& name, const std::function<void()>& loader);

    // clock (read through engine::Time)
    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0;
        double time = 0, unscaledTime = 0;
        float timeScale = 1, physicsStep = 0.02f;
        long frameCount = 0;
        double physicsAccumulator = 0;
    };
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // routines and invocations (used by Component)
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutines(const Component& owner);
    void invoke(Component& target, const std::string& operation, float delay);
    void cancelInvoke(const Component& target, const std::string& operation);

    /// Run a hook and log an escaping exception as an error naming the class; the caller goes on.
    template <class Fn> static void guard(const Component& component, const char* hook, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            logHookException(component, hook, e.what());
        } catch (...) {
            logHookException(component, hook, "unknown exception");
        }
    }
    static void logHookException(const Component& component, const char* hook, const char* what);

    // used by SceneObject and Component
    void attached(Component& component);
    void refreshActivation(SceneObject& root);
    void componentEnabledChanged(Component& component);

  private:
    struct RoutineEntry {
        std::uint64_t id;
        Ref<Component> owner;
        Routine::Handle coroutine;
        bool dead = false;
    };
    struct InvokeEntry {
        Ref<Component> target;
        std::string operation;
        double due;
        bool dead = false;
    };
    struct DelayedDestroy {
        Ref<SceneObject> target;
        double due;
    };

    void activate(SceneObject& object);
    void deactivate(SceneObject& object);
    void markDestroyed(SceneObject& object);
    void runStarts();
    void runPhysics(float scaledDt);
    void runRoutines();
    void runInvokes();
    void resumeRoutine(RoutineEntry& entry);
    void endOfFrame();
    void finalizeDestroyed();
    void compact();

    static World* current_;
    World* previous_ = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> startQueue_;
    std::vector<SceneObject*> dyingObjects_;
    std::vector<Component*> dyingComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<System*> systems_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t nextCreationOrder_ = 1;
    int suspended_ = 0;
    bool inPhysics_ = false;
    bool needsCompact_ = false;

    std::string sceneName_;
    int sceneId_ = 0;
    std::string pendingSceneName_;
    std::function<void()> pendingLoader_;
    Clock clock_;
};

} // namespace engine
