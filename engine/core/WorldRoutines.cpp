// World: routines and named invocations, resumed by the frame loop.

#include "engine/core/World.h"

#include "engine/core/ClassRegistry.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

// Runs the routine at once up to its first wait and keeps it only if it has more to do. An empty
// handle means it was rejected, failed or already finished.
RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
        Log::error(fmt::format("Routine of {} on \"{}\" not started: the object is inactive",
                               owner.className(), owner.gameObject().name()));
        // release() handed the coroutine to this function, so a rejected one has to be destroyed
        // here.
        h.destroy();
        return {};
    }
    RoutineEntry entry{nextRoutineId_++, Ref<Component>(&owner), h};
    resumeRoutine(entry);
    if (!entry.coroutine) return {};
    routines_.push_back(entry);
    return RoutineHandle{entry.id};
}

// Runs one leg of a routine and sets when the next may begin. A finished or failed coroutine is
// destroyed and its handle nulled, which callers use to tell that it is over.
void World::resumeRoutine(RoutineEntry& e) {
    Component* owner = e.owner.get();
    try {
        e.coroutine.resume();
    } catch (...) {
        // Stored in the promise so that errors from either path are logged in one place and do not
        // stop the frame loop.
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
    // Every wait lasts at least one frame: a routine that pauses in frame 10 resumes in frame 11
    // at the earliest, even with a wait of 0 seconds.
    p.wakeFrame = clock_.frameCount + 1;
    if (p.kind == Routine::WaitKind::Scaled)
        p.wakeAt = clock_.time + p.pendingSeconds;
    else if (p.kind == Routine::WaitKind::Realtime)
        p.wakeAt = clock_.unscaledTime + p.pendingSeconds;
}

// Only marks the entry. A routine may stop itself while running, and a running coroutine must not
// be destroyed; runRoutines() frees it later.
void World::stopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.id == handle.id) r.dead = true;
}

void World::stopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner.get() == &owner) r.dead = true;
}

// The count is fixed first, so routines started during the loop, which have already run their
// first leg, wait for a later frame.
void World::runRoutines() {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a routine that starts another can make routines_ reallocate during the
        // resume.
        RoutineEntry e = routines_[i];
        if (e.dead) continue;
        Component* owner = e.owner.get();
        // What counts is the object's active state; disabling just the component does not end its
        // routines.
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
        // Carries over a nulled handle, so the cleanup below does not destroy the same coroutine
        // twice.
        routines_[i].coroutine = e.coroutine;
    }
    for (auto& r : routines_)
        if (r.dead && r.coroutine) {
            r.coroutine.destroy();
            r.coroutine = nullptr;
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
}

// The name is checked now, so a wrong one is reported where it was asked for and not when it falls
// due. Negative delays count as 0.
void World::invoke(Component& target, const std::string& operation, float delay) {
    const ClassInfo* info = ClassRegistry::find(typeid(target));
    if (!info || !ClassRegistry::findOperation(*info, operation)) {
        Log::error(fmt::format("{} has no operation named \"{}\" to invoke", target.className(), operation));
        return;
    }
    invokes_.push_back({Ref<Component>(&target), operation, clock_.time + std::max(0.0f, delay)});
}

// An empty operation name cancels everything scheduled for the target.
void World::cancelInvoke(const Component& target, const std::string& operation) {
    for (auto& i : invokes_)
        if (i.target.get() == &target && (operation.empty() || i.operation == operation)) i.dead = true;
}

void World::runInvokes() {
    std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].dead || clock_.time + 1e-9 < invokes_[i].due) continue;
        // Marked before the call, so the entry goes away after one run. An operation that invokes
        // itself again adds a new entry, which waits for the next frame even with delay 0.
        invokes_[i].dead = true;
        Component* c = invokes_[i].target.get();
        if (!c) continue;
        // Copied because the call may add invocations and move the entries.
        std::string op = invokes_[i].operation;
        const ClassInfo* info = ClassRegistry::find(typeid(*c));
        const auto* fn = info ? ClassRegistry::findOperation(*info, op) : nullptr;
        if (fn) guard(*c, op.c_str(), [&] { (*fn)(*c); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.dead; });
}

} // namespace engine
