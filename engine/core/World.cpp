#include "engine/core/World.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

World* World::current_ = nullptr;

World::World() {
    previous_ = current_;
    current_ = this;
    Log::setClock([] { return World::exists() ? World::current().clock().unscaledTime : 0.0; });
}

World::~World() {
    // Tear down without hooks: the world is going away.
    for (auto& r : routines_)
        if (r.coroutine) r.coroutine.destroy();
    routines_.clear();
    for (auto& o : objects_)
        if (o) o->markDestroyed();
    components_.clear();
    objects_.clear();
    current_ = previous_;
    if (!current_) Log::setClock(nullptr);
}

World& World::current() {
    if (!current_) throw InvalidOperationError("No world is running");
    return *current_;
}

bool World::exists() {
    return current_ != nullptr;
}

void World::logHookException(const Component& component, const char* hook, const char* what) {
    Log::error(fmt::format("Exception in {} of {} on \"{}\": {}", hook, component.className(),
                           component.gameObject().name(), what));
}

// ---- objects ------------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject& o = *obj;
    o.name_ = std::move(name);
    o.world_ = this;
    o.scene_ = sceneId_;
    objects_.push_back(std::move(obj));
    auto t = std::make_unique<Transform>();
    o.transform_ = t.get();
    t->object_ = &o;
    o.components_.push_back(std::move(t));
    if (parent) {
        o.scene_ = parent->gameObject().scene_;
        o.transform_->setParent(parent, false);
    }
    return o;
}

void World::attached(Component& c) {
    c.creationOrder_ = nextCreationOrder_++;
    components_.push_back(&c);
    if (suspended_ > 0 || dynamic_cast<Transform*>(&c)) return;
    if (c.object_->activeInHierarchy()) activate(*c.object_);
}

void World::runCreationHooks(const std::vector<SceneObject*>& objectsInOrder) {
    for (SceneObject* o : objectsInOrder)
        if (o && !o->isDestroyed() && o->activeInHierarchy()) activate(*o);
}

void World::activate(SceneObject& o) {
    // Components attached during a hook are handled by their own attach.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->isDestroyed() || dynamic_cast<Transform*>(c)) continue;
        if (!o.activeInHierarchy()) return; // a hook switched the object off
        if (!c->awoken_) {
            c->awoken_ = true;
            guard(*c, "awake", [c] { c->awake(); });
        }
        if (c->enabled_ && !c->enableCalled_ && !c->isDestroyed() && o.activeInHierarchy()) {
            c->enableCalled_ = true;
            guard(*c, "onEnable", [c] { c->onEnable(); });
        }
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
    }
}

void World::deactivate(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        stopRoutines(*c);
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            guard(*c, "onDisable", [c] { c->onDisable(); });
        }
    }
}

void World::refreshActivation(SceneObject& root) {
    if (suspended_ > 0) return;
    // Collect first: hooks may change the hierarchy.
    std::vector<Ref<SceneObject>> all;
    root.forEachInHierarchy([&](SceneObject& o) {
        all.emplace_back(&o);
        return true;
    });
    for (auto& ref : all) {
        SceneObject* o = ref.get();
        if (!o) continue;
        bool active = o->activeInHierarchy();
        bool anyEnabled = false, anyUnawoken = false;
        for (auto& c : o->components_) {
            if (dynamic_cast<Transform*>(c.get())) continue;
            anyEnabled |= c->enableCalled_;
            anyUnawoken |= !c->awoken_ || (c->enabled_ && !c->enableCalled_);
        }
        if (active && anyUnawoken)
            activate(*o);
        else if (!active && anyEnabled)
            deactivate(*o);
    }
}

void World::componentEnabledChanged(Component& c) {
    if (c.isDestroyed() || suspended_ > 0 || !c.awoken_) {
        if (!c.awoken_ && c.enabled_ && c.object_->activeInHierarchy() && suspended_ == 0)
            activate(*c.object_);
        return;
    }
    if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy()) {
        c.enableCalled_ = true;
        guard(c, "onEnable", [&c] { c.onEnable(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        guard(c, "onDisable", [&c] { c.onDisable(); });
    }
}

void World::markDestroyed(SceneObject& o) {
    if (o.isDestroyed()) return;
    std::vector<SceneObject*> subtree;
    o.forEachInHierarchy([&](SceneObject& s) {
        subtree.push_back(&s);
        return true;
    });
    for (SceneObject* s : subtree) {
        if (s->isDestroyed()) continue;
        // Remember which components were enabled, for their disable hook at the end of the frame.
        for (auto& c : s->components_) {
            if (c->isDestroyed()) continue;
            c->markDestroyed();
            dyingComponents_.push_back(c.get());
        }
        s->markDestroyed();
        dyingObjects_.push_back(s);
    }
    o.transform_->detachFromParent();
    needsCompact_ = true;
}

void World::destroy(SceneObject& object) {
    markDestroyed(object);
}

void World::destroy(SceneObject& object, float delay) {
    if (delay <= 0) {
        destroy(object);
        return;
    }
    delayedDestroys_.push_back({Ref<SceneObject>(&object), clock_.time + delay});
}

void World::destroy(Component& c) {
    if (c.isDestroyed()) return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::error("A transform cannot be removed; remove its object instead");
        return;
    }
    c.markDestroyed();
    dyingComponents_.push_back(&c);
    needsCompact_ = true;
}

void World::dontDestroyOnLoad(SceneObject& object) {
    Transform& root = object.transform().root();
    root.gameObject().forEachInHierarchy([](SceneObject& o) {
        o.scene_ = SceneObject::kSurvivingScene;
        return true;
    });
}

SceneObject* World::findObject(const std::string& name) const {
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::objects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && !o->isDestroyed()) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::rootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && !o->transform_->parent()) out.push_back(o.get());
    return out;
}

// ---- frame --------------------------------------------------------------------------------------

void World::addSystem(System* system) {
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

void World::removeSystem(System* system) {
    std::erase(systems_, system);
}

void World::frame(float unscaledDt) {
    Clock& k = clock_;
    k.frameCount += 1;
    k.unscaledDeltaTime = unscaledDt;
    k.deltaTime = unscaledDt * k.timeScale;
    k.unscaledTime += unscaledDt;
    k.time += k.deltaTime;

    // 1. input
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->frameStart();
    // 2. first-frame hooks
    runStarts();
    // 3. physics
    runPhysics(k.deltaTime);
    k.deltaTime = unscaledDt * k.timeScale;
    // 4. frame ticks, in creation order (components created during the loop wait for the next frame)
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enableCalled_ && !c->isDestroyed() && c->wantsTicks())
            guard(*c, "update", [c] { c->update(); });
    }
    // 5. routines, then named invocations
    runRoutines();
    runInvokes();
    // 6. tweens
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->afterRoutines(k.deltaTime, k.unscaledDeltaTime);
    // 7. late ticks, then cameras and rendering
    count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enableCalled_ && !c->isDestroyed() && c->wantsTicks())
            guard(*c, "lateUpdate", [c] { c->lateUpdate(); });
    }
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->afterLateTicks();
    // 8. removals, then a requested scene load
    endOfFrame();
}

void World::runStarts() {
    // Starts may create components whose starts run in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->isDestroyed() || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue; // stays queued for a later frame
        c->started_ = true;
        guard(*c, "start", [c] { c->start(); });
    }
    std::erase_if(startQueue_, [](Component* c) { return !c || c->isDestroyed() || c->started_; });
}

void World::runPhysics(float scaledDt) {
    Clock& k = clock_;
    k.physicsAccumulator += scaledDt;
    const double step = k.physicsStep;
    // Guard against a spiral when the step is tiny compared to the frame.
    int guardSteps = 0;
    while (k.physicsAccumulator + 1e-9 >= step && guardSteps < 1000) {
        k.physicsAccumulator -= step;
        ++guardSteps;
        inPhysics_ = true;
        k.deltaTime = static_cast<float>(step);
        std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->enableCalled_ && !c->isDestroyed() && c->wantsTicks())
                guard(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
        }
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->physicsStep(static_cast<float>(step));
        inPhysics_ = false;
    }
    if (k.physicsAccumulator < 0) k.physicsAccumulator = 0;
}

int World::physicsStepsLeft() const {
    if (!inPhysics_) return 0;
    // The loop of runPhysics, run on a copy of the accumulator.
    double accumulator = clock_.physicsAccumulator;
    const double step = clock_.physicsStep;
    int left = 0;
    while (accumulator + 1e-9 >= step && left < 1000) {
        accumulator -= step;
        ++left;
    }
    return left;
}

// ---- routines -----------------------------------------------------------------------------------

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
        Log::error(fmt::format("Routine of {} on \"{}\" not started: the object is inactive",
                               owner.className(), owner.gameObject().name()));
        h.destroy();
        return {};
    }
    RoutineEntry entry{nextRoutineId_++, Ref<Component>(&owner), h};
    resumeRoutine(entry);
    if (!entry.coroutine) return {};
    routines_.push_back(entry);
    return RoutineHandle{entry.id};
}

void World::resumeRoutine(RoutineEntry& e) {
    Component* owner = e.owner.get();
    try {
        e.coroutine.resume();
    } catch (...) {
        e.coroutine.promise().error = std::current_exception();
    }
    auto& p = e.coroutine.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Log::error(fmt::format("Exception in a routine of {}: {}",
                                   owner ? owner->className() : "a removed component", ex.what()));
        } catch (...) {
            Log::error("Unknown exception in a routine");
        }
    }
    if (p.error || e.coroutine.done()) {
        e.coroutine.destroy();
        e.coroutine = nullptr;
        e.dead = true;
        return;
    }
    p.wakeFrame = clock_.frameCount + 1;
    if (p.kind == Routine::WaitKind::Scaled)
        p.wakeAt = clock_.time + p.pendingSeconds;
    else if (p.kind == Routine::WaitKind::Realtime)
        p.wakeAt = clock_.unscaledTime + p.pendingSeconds;
}

void World::stopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.id == handle.id) r.dead = true;
}

void World::stopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner.get() == &owner) r.dead = true;
}

void World::runRoutines() {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry e = routines_[i];
        if (e.dead) continue;
        Component* owner = e.owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            routines_[i].dead = true;
            continue;
        }
        auto& p = e.coroutine.promise();
        if (clock_.frameCount < p.wakeFrame) continue;
        if (p.kind == Routine::WaitKind::Scaled && clock_.time + 1e-9 < p.wakeAt) continue;
        if (p.kind == Routine::WaitKind::Realtime && clock_.unscaledTime + 1e-9 < p.wakeAt) continue;
        resumeRoutine(e);
        // The vector may have grown during the resume; write back by index.
        routines_[i].dead = routines_[i].dead || e.dead;
        routines_[i].coroutine = e.coroutine;
    }
    for (auto& r : routines_)
        if (r.dead && r.coroutine) {
            r.coroutine.destroy();
            r.coroutine = nullptr;
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
}

// ---- named invocations --------------------------------------------------------------------------

void World::invoke(Component& target, const std::string& operation, float delay) {
    const ClassInfo* info = ClassRegistry::find(typeid(target));
    if (!info || !ClassRegistry::findOperation(*info, operation)) {
        Log::error(fmt::format("{} has no operation named \"{}\" to invoke", target.className(), operation));
        return;
    }
    invokes_.push_back({Ref<Component>(&target), operation, clock_.time + std::max(0.0f, delay)});
}

void World::cancelInvoke(const Component& target, const std::string& operation) {
    for (auto& i : invokes_)
        if (i.target.get() == &target && (operation.empty() || i.operation == operation)) i.dead = true;
}

void World::runInvokes() {
    std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].dead || clock_.time + 1e-9 < invokes_[i].due) continue;
        invokes_[i].dead = true;
        Component* c = invokes_[i].target.get();
        if (!c) continue;
        std::string op = invokes_[i].operation;
        const ClassInfo* info = ClassRegistry::find(typeid(*c));
        const auto* fn = info ? ClassRegistry::findOperation(*info, op) : nullptr;
        if (fn) guard(*c, op.c_str(), [&] { (*fn)(*c); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.dead; });
}

// ---- end of frame -------------------------------------------------------------------------------

void World::finalizeDestroyed() {
    // Hooks of dying components may destroy more; loop until quiet.
    while (!dyingComponents_.empty() || !dyingObjects_.empty()) {
        auto comps = std::move(dyingComponents_);
        dyingComponents_.clear();
        for (Component* c : comps) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                guard(*c, "onDisable", [c] { c->onDisable(); });
            }
            if (c->awoken_) guard(*c, "onDestroy", [c] { c->onDestroy(); });
        }
        std::erase_if(startQueue_, [](Component* c) { return c->isDestroyed(); });
        // Release components that are not part of a dying object.
        std::erase_if(components_, [](Component* c) { return c->isDestroyed(); });
        for (Component* c : comps) {
            SceneObject* o = c->object_;
            if (o->isDestroyed()) continue;
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        auto objs = std::move(dyingObjects_);
        dyingObjects_.clear();
        for (SceneObject* o : objs) {
            o->transform_->detachFromParent();
            for (Transform* child : std::vector<Transform*>(o->transform_->children_))
                child->parent_ = nullptr;
            o->transform_->children_.clear();
        }
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->isDestroyed(); });
    }
}

void World::endOfFrame() {
    for (auto& d : delayedDestroys_)
        if (clock_.time + 1e-9 >= d.due)
            if (SceneObject* o = d.target.get()) markDestroyed(*o);
    std::erase_if(delayedDestroys_,
                  [this](const DelayedDestroy& d) { return !d.target || clock_.time + 1e-9 >= d.due; });
    finalizeDestroyed();
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->endOfFrame();
    if (pendingLoader_) {
        auto loader = std::move(pendingLoader_);
        pendingLoader_ = nullptr;
        replaceScene(pendingSceneName_, loader);
    }
}

bool World::requestSceneLoad(std::string name, std::function<void()> loader) {
    if (pendingLoader_) {
        Log::error(fmt::format("A load of \"{}\" is already pending; the load of \"{}\" is ignored",
                               pendingSceneName_, name));
        return false;
    }
    pendingSceneName_ = std::move(name);
    pendingLoader_ = std::move(loader);
    return true;
}

void World::replaceScene(const std::string& name, const std::function<void()>& loader) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->sceneUnloading();
    for (auto& o : objects_)
        if (o && !o->isDestroyed() && o->scene_ != SceneObject::kSurvivingScene && !o->transform_->parent())
            markDestroyed(*o);
    delayedDestroys_.clear();
    for (auto& i : invokes_)
        if (!i.target) i.dead = true;
    finalizeDestroyed();
    // Slow motion never leaks into the next scene.
    clock_.timeScale = 1.0f;
    clock_.physicsStep = Time::kDefaultPhysicsStep;
    clock_.physicsAccumulator = 0;
    sceneName_ = name;
    ++sceneId_;
    if (loader) loader();
}

// ---- Time ---------------------------------------------------------------------------------------

float Time::deltaTime() {
    return World::exists() ? World::current().clock().deltaTime : 0.0f;
}
float Time::unscaledDeltaTime() {
    return World::exists() ? World::current().clock().unscaledDeltaTime : 0.0f;
}
double Time::time() {
    return World::exists() ? World::current().clock().time : 0.0;
}
double Time::unscaledTime() {
    return World::exists() ? World::current().clock().unscaledTime : 0.0;
}
float Time::timeScale() {
    return World::exists() ? World::current().clock().timeScale : 1.0f;
}
float Time::physicsStep() {
    return World::exists() ? World::current().clock().physicsStep : kDefaultPhysicsStep;
}
long Time::frameCount() {
    return World::exists() ? World::current().clock().frameCount : 0;
}

namespace {
int gTargetFrameRate = 60;
}
int Time::targetFrameRate() {
    return gTargetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    gTargetFrameRate = fps;
}

void Time::setTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::error(fmt::format("Time scale {} is not allowed; using 0", scale));
        scale = 0;
    }
    World::current().clock().timeScale = scale;
}

void Time::setPhysicsStep(float step) {
    if (!(step > 0) || !std::isfinite(step)) {
        Log::error(fmt::format("A physics step of {} s is not allowed; the step stays {} s", step,
                               World::current().clock().physicsStep));
        return;
    }
    World::current().clock().physicsStep = step;
}

} // namespace engine
