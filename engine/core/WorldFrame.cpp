// World: the frame loop and its systems.

#include "engine/core/World.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
    fixedRate_ = 0;
    k.unscaledFrameStart = k.unscaledTime;
    k.unscaledTime += unscaledDt;
    k.time += static_cast<double>(unscaledDt) * k.timeScale;
    runFrame(unscaledDt, static_cast<double>(unscaledDt) * k.timeScale);
}

void World::fixedFrame(int framesPerSecond) {
    Clock& k = clock_;
    const int rate = framesPerSecond > 0 ? framesPerSecond : 60;
    if (fixedRate_ != rate) {
        fixedRate_ = rate;
        fixedFrames_ = 0;
        fixedUnscaledBase_ = k.unscaledTime;
        fixedScale_ = -1;
    }
    if (fixedScale_ != k.timeScale) {
        fixedScale_ = k.timeScale;
        fixedScaledFrames_ = 0;
        fixedScaledBase_ = k.time;
    }
    ++fixedFrames_;
    ++fixedScaledFrames_;
    k.unscaledFrameStart = k.unscaledTime;
    k.unscaledTime = fixedUnscaledBase_ + static_cast<double>(fixedFrames_) / rate;
    k.time = fixedScaledBase_ + static_cast<double>(fixedScaledFrames_) * fixedScale_ / rate;
    runFrame(1.0f / static_cast<float>(rate), static_cast<double>(fixedScale_) / rate);
}

void World::runFrame(float unscaledDt, double scaledDt) {
    Clock& k = clock_;
    k.frameCount += 1;
    k.unscaledDeltaTime = unscaledDt;
    k.deltaTime = unscaledDt * k.timeScale;

    // 1. input
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->frameStart();
    // 2. first-frame hooks
    runStarts();
    // 3. physics
    runPhysics(scaledDt);
    k.deltaTime = unscaledDt * k.timeScale;
    // 4. frame ticks, in creation order (components created during the loop wait for the next frame)
    std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updates_[i];
        if (c->started_ && c->enableCalled_ && !c->isDestroyed()) guard(*c, "update", [c] { c->update(); });
    }
    // 5. routines, then named invocations
    runRoutines();
    runInvokes();
    // 6. tweens
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->afterRoutines(k.deltaTime, k.unscaledDeltaTime);
    // 7. late ticks, then cameras and rendering
    count = lateUpdates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lateUpdates_[i];
        if (c->started_ && c->enableCalled_ && !c->isDestroyed())
            guard(*c, "lateUpdate", [c] { c->lateUpdate(); });
    }
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->afterLateTicks();
    // 8. removals, then a requested scene load
    endOfFrame();
}

void World::runStarts() {
    // Components queued during this frame (by a start, or by input at step 1) wait for the next one,
    // whatever step created them; the loop reads the size each time because starts may queue more.
    // Components switched off before their start stay queued (many on a level): while nothing is switched
    // on, those the last frame found waiting are not looked at again.
    const std::uint64_t switchedOn = switchedOn_;
    const std::size_t first =
        switchedOn == startsCheckedAt_ ? std::min(startsWaiting_, startQueue_.size()) : 0;
    for (std::size_t i = first; i < startQueue_.size(); ++i) {
        const PendingStart p = startQueue_[i];
        Component* c = p.component;
        if (!c || c->isDestroyed() || c->started_ || p.queuedInFrame >= clock_.frameCount) continue;
        if (!c->isActiveAndEnabled()) continue; // stays queued for a later frame
        c->started_ = true;
        guard(*c, "start", [c] { c->start(); });
    }
    startQueue_.erase(
        std::remove_if(startQueue_.begin() + static_cast<std::ptrdiff_t>(first), startQueue_.end(),
                       [](const PendingStart& p) {
                           return !p.component || p.component->isDestroyed() || p.component->started_;
                       }),
        startQueue_.end());
    // The entries queued before this frame that are left were switched off when looked at (in queue order,
    // so they lead the queue); a switch during the starts has them looked at again.
    std::size_t waiting = first;
    while (waiting < startQueue_.size() && startQueue_[waiting].queuedInFrame < clock_.frameCount)
        ++waiting;
    startsWaiting_ = waiting;
    startsCheckedAt_ = switchedOn;
}

double World::seconds(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double out = value;
    std::from_chars(text, written.ptr, out);
    return out;
}

void World::runPhysics(double scaledDt) {
    Clock& k = clock_;
    k.physicsAccumulator += scaledDt;
    const double step = seconds(k.physicsStep);
    // Guard against a spiral when the step is tiny compared to the frame.
    int guardSteps = 0;
    while (k.physicsAccumulator + 1e-9 >= step && guardSteps < 1000) {
        k.physicsAccumulator -= step;
        ++guardSteps;
        inPhysics_ = true;
        k.deltaTime = static_cast<float>(step);
        std::size_t count = fixedUpdates_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = fixedUpdates_[i];
            if (c->started_ && c->enableCalled_ && !c->isDestroyed())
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
