// World: object lifetime (creation, activation, removal, lookups).

#include "engine/core/World.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

// The transform goes straight into components_ without passing through attached(), so it gets no
// creation order, is in none of the world's tick lists and receives no hooks from here.
SceneObject& World::createObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject& o = *obj;
    o.name_ = std::move(name);
    o.world_ = this;
    o.scene_ = sceneId_;
    // Only the owning pointer moves into the list, so the reference o stays good here and when
    // objects_ grows later.
    objects_.push_back(std::move(obj));
    auto t = std::make_unique<Transform>();
    o.transform_ = t.get();
    t->object_ = &o;
    o.components_.push_back(std::move(t));
    if (parent) {
        // A child takes over its parent's scene mark. An object created under one that survives
        // scene loads therefore survives them too.
        o.scene_ = parent->gameObject().scene_;
        o.transform_->setParent(parent, false);
    }
    return o;
}

// Registers a component with the lists the frame loop walks, then brings it to life if its object
// is active. The hook mask keeps components that override no tick out of the tick lists.
// finalizeDestroyed() must clear each list filled here, since they hold plain pointers.
void World::attached(Component& c) {
    c.creationOrder_ = nextCreationOrder_++;
    components_.push_back(&c);
    const std::uint8_t hooks = c.overriddenHooks();
    if (hooks & Component::kUpdateHook) updates_.push_back(&c);
    if (hooks & Component::kLateUpdateHook) lateUpdates_.push_back(&c);
    if (hooks & Component::kFixedUpdateHook) fixedUpdates_.push_back(&c);
    if (hooks & Component::kVisibilityHooks) {
        c.object_->visibilityListener_ = true;
        ++visibilityListeners_;
    }
    for (Kind* k : openKinds_)
        if (k->takes(&c)) k->items.push_back(&c);
    // While suspended_ is above zero the component is only registered. Its hooks then wait for a
    // later activation, such as runCreationHooks().
    if (suspended_ > 0 || componentAs<Transform>(&c)) return;
    if (c.object_->activeInHierarchy()) activate(*c.object_);
}

// Each object is checked again just before its turn, because the hooks of an earlier one may have
// removed it or switched it off.
void World::runCreationHooks(const std::vector<SceneObject*>& objectsInOrder) {
    for (SceneObject* o : objectsInOrder)
        if (o && !o->isDestroyed() && o->activeInHierarchy()) activate(*o);
}

// Gives each component whatever it still lacks: awake, then onEnable, then a place in the start
// queue. Flags record what was done, so calling this again on an active object repeats nothing.
// The start hook itself is left to runStarts(): a component queued in frame 7 starts in frame 8 at
// the earliest.
void World::activate(SceneObject& o) {
    // Components attached during a hook are handled by their own attach.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->isDestroyed() || componentAs<Transform>(c)) continue;
        if (!o.activeInHierarchy()) return; // a hook switched the object off
        if (!c->awoken_) {
            // Set before the call, so that a nested activation from inside the hook does not run
            // awake twice.
            c->awoken_ = true;
            guard(*c, "awake", [c] { c->awake(); });
        }
        // Everything is tested again because awake may have disabled or removed the component, or
        // switched its object off.
        if (c->enabled_ && !c->enableCalled_ && !c->isDestroyed() && o.activeInHierarchy()) {
            c->enableCalled_ = true;
            guard(*c, "onEnable", [c] { c->onEnable(); });
        }
        // Disabled components are queued as well; runStarts() keeps them waiting until they are
        // enabled.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back({c, clock_.frameCount});
        }
    }
}

// Stops routines for every component, even removed or disabled ones, while onDisable goes only to
// those whose onEnable was called. Named invocations stay scheduled.
void World::deactivate(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        stopRoutines(*c);
        // A removed component gets its disable hook with its removal, at the end of the frame.
        if (c->isDestroyed()) continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            guard(*c, "onDisable", [c] { c->onDisable(); });
        }
    }
}

// Brings the hooks of a whole subtree in line with its current active state. Nothing happens while
// activation is suspended.
void World::refreshActivation(SceneObject& root) {
    if (suspended_ > 0) return;
    // Collect first (parents before children, in child order): hooks may change the hierarchy. The
    // buffers are kept per nesting level (hooks may switch objects too), so switching never allocates
    // once they have grown.
    if (activationDepth_ == activationScratch_.size())
        activationScratch_.push_back(std::make_unique<ActivationScratch>());
    // The buffers sit behind a pointer, so this reference holds even if a nested call adds another
    // level to the list.
    ActivationScratch& scratch = *activationScratch_[activationDepth_];
    ++activationDepth_;
    // Lowers the depth on every way out, an exception included; otherwise later calls would keep
    // using deeper buffers.
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{activationDepth_};
    auto& all = scratch.all;
    auto& stack = scratch.stack;
    all.clear();
    stack.assign(1, &root.transform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        all.emplace_back(&t->gameObject());
        const auto& ch = t->children();
        // Pushed in reverse so that the first child is popped first. For a root with children A
        // and B the result is root, A, everything below A, then B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
    // The list holds references that can turn null, and the active state is read per object, since
    // hooks of earlier objects may have changed either.
    for (auto& ref : all) {
        SceneObject* o = ref.get();
        if (!o) continue;
        bool active = o->activeInHierarchy();
        bool anyEnabled = false, anyUnawoken = false;
        for (auto& c : o->components_) {
            if (componentAs<Transform>(c.get())) continue;
            anyEnabled |= c->enableCalled_;
            // Also true for a component that is awake and enabled but had its onEnable undone, as
            // when an object is switched off and on again.
            anyUnawoken |= !c->awoken_ || (c->enabled_ && !c->enableCalled_);
        }
        if (active && anyUnawoken)
            activate(*o);
        else if (!active && anyEnabled)
            deactivate(*o);
    }
}

// Runs onEnable or onDisable after enabled_ has changed. enableCalled_ remembers which hook ran
// last, so setting the same value twice has no effect.
void World::componentEnabledChanged(Component& c) {
    // runStarts() skips components it already found waiting unless switchedOn_ has changed since,
    // so every enabling has to be reported, even one that returns early below.
    if (c.enabled_) switchedOn();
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
            startQueue_.push_back({&c, clock_.frameCount});
        }
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        guard(c, "onDisable", [&c] { c.onDisable(); });
    }
}

// Only marks and collects. The memory and the final hooks wait for finalizeDestroyed(), so
// pointers to these objects stay usable until then.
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
            // A component removed on its own earlier is already in the dying list; adding it again
            // would run its hooks twice.
            if (c->isDestroyed()) continue;
            c->markDestroyed();
            dyingComponents_.push_back(c.get());
        }
        s->markDestroyed();
        dyingObjects_.push_back(s);
    }
    // Only the top object leaves its parent here. The objects below keep their links until they
    // are finalized.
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
    // Due in scaled game time, so a time scale of 0 holds the removal back. Requested at 2.0 with
    // a delay of 0.5, it happens at the end of the first frame whose time reaches 2.5.
    delayedDestroys_.push_back({Ref<SceneObject>(&object), clock_.time + seconds(delay)});
}

void World::destroy(Component& c) {
    if (c.isDestroyed()) return;
    // Other code here uses an object's transform_ without a null check, so it must live as long as
    // the object.
    if (componentAs<Transform>(&c)) {
        Log::error("A transform cannot be removed; remove its object instead");
        return;
    }
    c.markDestroyed();
    dyingComponents_.push_back(&c);
    needsCompact_ = true;
}

// Marks the whole tree from its root down, whichever member was passed. replaceScene() removes
// whole trees from their roots, so a marked child under an unmarked root would be lost.
void World::dontDestroyOnLoad(SceneObject& object) {
    Transform& root = object.transform().root();
    root.gameObject().forEachInHierarchy([](SceneObject& o) {
        o.scene_ = SceneObject::kSurvivingScene;
        return true;
    });
}

// Scans in creation order and returns the first active match, or null. Inactive objects are not
// found, though objects() does list them.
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

// Works in rounds: run the hooks, drop every plain pointer to the dead, then free them. The order
// matters because the lists are filtered by reading the components themselves.
void World::finalizeDestroyed() {
    // Hooks of dying components may destroy more; loop until quiet.
    while (!dyingComponents_.empty() || !dyingObjects_.empty()) {
        // One round: the objects and components removed so far; what their hooks remove waits for the next.
        auto comps = std::move(dyingComponents_);
        dyingComponents_.clear();
        auto objs = std::move(dyingObjects_);
        dyingObjects_.clear();
        for (Component* c : comps) {
            // onDisable comes before onDestroy, and a component that was never awake gets no
            // onDestroy.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                guard(*c, "onDisable", [c] { c->onDisable(); });
            }
            if (c->awoken_) guard(*c, "onDestroy", [c] { c->onDestroy(); });
        }
        std::erase_if(startQueue_, [](const PendingStart& p) { return p.component->isDestroyed(); });
        // The count refers to positions at the front of the queue, which the erase may have
        // shifted, so the next runStarts() looks from the beginning.
        startsWaiting_ = 0;
        // Release components that are not part of a dying object.
        const auto dead = [](Component* c) { return c->isDestroyed(); };
        std::erase_if(components_, dead);
        std::erase_if(updates_, dead);
        std::erase_if(lateUpdates_, dead);
        std::erase_if(fixedUpdates_, dead);
        for (Kind* k : openKinds_)
            std::erase_if(k->items, dead);
        for (Component* c : comps) {
            SceneObject* o = c->object_;
            // Components of a dying object are freed together with it below.
            if (o->isDestroyed()) continue;
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        for (SceneObject* o : objs) {
            o->transform_->detachFromParent();
            for (Transform* child : std::vector<Transform*>(o->transform_->children_))
                child->lostParent();
            o->transform_->children_.clear();
        }
        // Objects removed by this round's hooks are already marked but still listed in
        // dyingObjects_. They must stay allocated until the next round has run their own hooks.
        std::erase_if(objects_, [this](const std::unique_ptr<SceneObject>& o) {
            return o->isDestroyed() &&
                   std::find(dyingObjects_.begin(), dyingObjects_.end(), o.get()) == dyingObjects_.end();
        });
    }
}

} // namespace engine
