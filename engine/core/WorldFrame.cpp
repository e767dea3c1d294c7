// World: the frame loop and its systems.

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

World& System::world() const {
    if (!world_) throw InvalidOperationError("The system is not part of a world");
    return *world_;
}

void World::addSystem(System* system) {
    system->world_ = this;
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

void World::removeSystem(System* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) return;
    std::erase(systems_, system);
    system->world_ = nullptr;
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

} // namespace engine
