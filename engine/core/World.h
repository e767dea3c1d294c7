#pragma once
// The running world: scene objects, the frame loop, time, routines and named invocations.

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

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

    /// @return the world this system was added to; throws InvalidOperationError when it is in none
    World& world() const;

  private:
    friend class World;
    World* world_ = nullptr;
};

/// Owns the scene objects and runs the frame. Non-copyable; one thread.
class World {
  public:
    /// Create an empty world and make it the running one (World::current()) until it is destroyed; the
    /// log stamps its entries with this world's unscaled time.
    World();
    /// Free every object and routine without running hooks; the world running before becomes current.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// @return the world that is running (the most recently constructed live one); throws
    /// InvalidOperationError when none runs
    static World& current();
    /// @return true when a world is running
    static bool exists();

    // objects
    /// Create an active, empty object in the active scene (or under parent, in the parent's scene, with
    /// an identity local pose). @return the new object, owned by the world
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    /// Remove an object and its descendants: handles read empty at once, lookups skip them, their
    /// disable and destroy hooks run at the end of the frame. An object already removed: nothing happens.
    void destroy(SceneObject& object);
    /// Remove the object once a delay of scaled game time has passed (at the end of that frame; a delay
    /// of 0 or less removes at once). Nothing happens when the object is gone by then.
    void destroy(SceneObject& object, float delay);
    /// Remove one component like an object: handles read empty at once, its disable and destroy hooks
    /// run at the end of the frame. A transform cannot be removed: an error is logged, nothing changes.
    void destroy(Component& component);
    /// Run the removals requested so far now, outside the frame (tools and tests).
    void flushRemovals() { finalizeDestroyed(); }
    /// Keep the object's root and the root's whole hierarchy across scene loads.
    void dontDestroyOnLoad(SceneObject& object);

    /// While suspended, attached components get no hooks; runCreationHooks runs them in order. Calls
    /// nest: hooks resume once every suspend has been matched by a resume.
    void suspendHooks() { ++suspended_; }
    /// Undo one suspendHooks.
    void resumeHooks() { --suspended_; }
    /// Run creation and enable hooks of these objects (in order) and their components; removed and
    /// inactive objects are skipped.
    void runCreationHooks(const std::vector<SceneObject*>& objectsInOrder);

    // lookups (loaded scenes, creation order; active and enabled only unless includeInactive)
    /// @return the first component of type T in creation order, or null; removed ones never count
    template <class T> T* findFirst(bool includeInactive = false) const {
        for (Component* c : kindList<T>())
            if (!c->isDestroyed() && (includeInactive || c->isActiveAndEnabled())) return componentAs<T>(c);
        return nullptr;
    }
    /// @return every component of type T in creation order (empty when there is none)
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : kindList<T>())
            if (!c->isDestroyed() && (includeInactive || c->isActiveAndEnabled()))
                out.push_back(componentAs<T>(c));
        return out;
    }
    /// @return every component of type T (live or removed in this frame, active or not), in creation
    ///         order: the world keeps one such list per type asked for, from the first lookup on, up to
    ///         date as components are added and freed, so lookups never walk unrelated components
    template <class T> const std::vector<Component*>& kindList() const {
        static const std::size_t kind = nextKind();
        if (kind >= kinds_.size()) kinds_.resize(kind + 1);
        if (!kinds_[kind]) openKind(kind, [](Component* c) { return componentAs<T>(c) != nullptr; });
        return kinds_[kind]->items;
    }
    /// @return the first active object with this exact name, or null
    SceneObject* findObject(const std::string& name) const;
    /// @return how many components whose class has visibility hooks were ever attached in this world
    std::size_t visibilityListeners() const { return visibilityListeners_; }
    /// @return every live object, in creation order
    std::vector<SceneObject*> objects() const;
    /// @return every live root object, in creation order
    std::vector<SceneObject*> rootObjects() const;

    // frame loop
    /// Run one frame of unscaledDt seconds (steps 1 to 8); the clock advances by the sum of the frame
    /// times (a measured frame in a window).
    void frame(float unscaledDt);
    /// Run one frame of exactly 1/framesPerSecond seconds (headless runs, screenshots). The clock is
    /// computed from the count of such frames, so it never drifts: after n of them (from time 0 and a
    /// steady time scale s) the unscaled time is exactly n/framesPerSecond and the game time
    /// n·s/framesPerSecond. A rate of 0 or less is taken as 60.
    void fixedFrame(int framesPerSecond = 60);
    /// Take part in the frame; systems run by their order(), equal orders in the order added. The world
    /// does not own the system; remove it before it goes away.
    void addSystem(System* system);
    /// Stop calling the system; a system that is not part of the world: nothing happens.
    void removeSystem(System* system);
    /// @return the first system of type T, or null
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
    /// @return the name of the active scene (empty before the first load)
    const std::string& activeSceneName() const { return sceneName_; }
    /// @return the number of the active scene: it grows by one with every load (0 before the first)
    int activeSceneId() const { return sceneId_; }
    /// Ask for a scene load at the end of this frame; the loader creates the new scene's objects.
    /// One load at a time: a request while another is pending is logged and refused (false).
    bool requestSceneLoad(std::string name, std::function<void()> loader);
    /// @return true while a requested load waits for the end of the frame
    bool sceneLoadPending() const { return static_cast<bool>(pendingLoader_); }
    /// Unload every object of the loaded scenes except the surviving ones (objects created by their
    /// teardown hooks go too), then start a new scene and run the loader. Every load restores the time scale
    /// to 1 and the physics step to its default, and empties the physics step accumulator.
    void replaceScene(const std::string& name, const std::function<void()>& loader);

    /// The world's time (read through engine::Time).
    struct Clock {
        float deltaTime = 0;           ///< scaled frame time (the physics step inside physics)
        float unscaledDeltaTime = 0;   ///< frame time ignoring the time scale
        double time = 0;               ///< scaled game time since the world started
        double unscaledTime = 0;       ///< unscaled time since the world started
        float timeScale = 1;           ///< factor of scaled time (0 pauses game time and physics)
        float physicsStep = 0.02f;     ///< seconds of one physics step
        long frameCount = 0;           ///< frames begun so far
        double unscaledFrameStart = 0; ///< unscaled time at the start of this frame (the last one's end)
        double physicsAccumulator = 0; ///< scaled time not yet spent in physics steps
    };
    /// @return the clock; writing it changes the world's time (the time facade does that)
    Clock& clock() { return clock_; }
    /// @return the clock
    const Clock& clock() const { return clock_; }

    // routines and invocations (used by Component)
    /// Run the routine up to its first wait, then resume it at step 5 of the frames its waits end in.
    /// @return its handle; an empty handle when it ended at once or the owner's object is inactive
    /// (logged as an error; the routine does not run)
    RoutineHandle startRoutine(Component& owner, Routine routine);
    /// Stop one routine; an unknown or finished handle: nothing happens.
    void stopRoutine(RoutineHandle handle);
    /// Stop every routine of the owner.
    void stopRoutines(const Component& owner);
    /// Call the target's named operation after a delay of scaled time (step 5 of the frame it is due;
    /// dropped when the target is gone). An operation the class lacks is logged as an error, nothing runs.
    void invoke(Component& target, const std::string& operation, float delay);
    /// Drop the target's pending calls of the operation (every operation when it is empty).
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
    /// Log "Exception in HOOK of CLASS on "OBJECT": WHAT" as an error.
    static void logHookException(const Component& component, const char* hook, const char* what);

    // used by SceneObject and Component
    /// A component was added to an object: it joins the lookups and, unless hooks are suspended, runs
    /// its creation and enable hooks when the object is active.
    void attached(Component& component);
    /// The active flag or parent of root changed: run enable or disable hooks in its hierarchy.
    void refreshActivation(SceneObject& root);
    /// The component's enabled flag changed: run its enable or disable hook when that applies.
    void componentEnabledChanged(Component& component);
    /// An object became active in its hierarchy (its components may now start).
    void switchedOn() { ++switchedOn_; }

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
    /// The components of one type, in creation order (see kindList).
    struct Kind {
        bool (*matches)(Component*);
        std::vector<Component*> items;
        std::vector<std::int8_t> byClass; ///< per class id: 0 not asked yet, 1 of the kind, -1 not
        /// @return whether c is of the kind (a kind is a C++ type, so the answer is its class's)
        bool takes(Component* c) {
            const std::uint32_t id = c->classId();
            if (id >= byClass.size()) byClass.resize(id + 1);
            std::int8_t& answer = byClass[id];
            if (answer == 0) answer = matches(c) ? 1 : -1;
            return answer > 0;
        }
    };
    /// @return a number for a type asked for by kindList, the same in every world
    static std::size_t nextKind();
    /// Start the list of a kind from the components there are.
    void openKind(std::size_t kind, bool (*matches)(Component*)) const;

    void activate(SceneObject& object);
    void deactivate(SceneObject& object);
    void markDestroyed(SceneObject& object);
    void runFrame(float unscaledDt, double scaledDt);
    void runStarts();
    void runPhysics(double scaledDt);
    /// @return the seconds a float stands for, read as its shortest decimal (0.1f gives 0.1), so a wait
    /// written as 0.1 s ends exactly 0.1 s of the exact clock later
    static double seconds(float value);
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
    // the components whose class overrides update, lateUpdate or fixedUpdate, in creation order
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
    mutable std::vector<std::unique_ptr<Kind>> kinds_; ///< by kind number; null until first asked
    mutable std::vector<Kind*> openKinds_;
    struct PendingStart {
        Component* component;
        long queuedInFrame; ///< frameCount when queued: its start waits for a later frame
    };
    std::vector<PendingStart> startQueue_;
    /// The first startsWaiting_ entries of the queue were switched off when the frame that counted
    /// switchedOn_ == startsCheckedAt_ looked at them; while nothing is switched on they stay so.
    std::size_t startsWaiting_ = 0;
    std::uint64_t switchedOn_ = 0;
    std::uint64_t startsCheckedAt_ = ~std::uint64_t{0};
    std::vector<SceneObject*> dyingObjects_;
    std::vector<Component*> dyingComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<System*> systems_;
    /// Reused by refreshActivation, one per nesting level of hooks that switch objects.
    struct ActivationScratch {
        std::vector<Ref<SceneObject>> all;
        std::vector<const Transform*> stack;
    };
    std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
    std::size_t activationDepth_ = 0;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t nextCreationOrder_ = 1;
    std::size_t visibilityListeners_ = 0; ///< see visibilityListeners()
    int suspended_ = 0;
    bool inPhysics_ = false;
    bool needsCompact_ = false;

    std::string sceneName_;
    int sceneId_ = 0;
    std::string pendingSceneName_;
    std::function<void()> pendingLoader_;
    Clock clock_;
    // fixedFrame's count: frames since the rate (or, for game time, the time scale) last changed
    int fixedRate_ = 0;
    long fixedFrames_ = 0, fixedScaledFrames_ = 0;
    double fixedUnscaledBase_ = 0, fixedScaledBase_ = 0;
    float fixedScale_ = -1;
};

} // namespace engine
