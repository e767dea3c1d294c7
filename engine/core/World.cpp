/*
 * Starts and tears down a world, opens its per-type component lists and logs failed hooks. Worlds
 * nest: the constructor remembers the current world and the destructor restores it, so they must
 * end in reverse order of creation.
 */
#include "engine/core/World.h"

#include "engine/log/Log.h"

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
    // Mark every object before the first one is freed below.
    for (auto& o : objects_)
        if (o) o->markDestroyed();
    components_.clear();
    updates_.clear();
    lateUpdates_.clear();
    fixedUpdates_.clear();
    openKinds_.clear();
    kinds_.clear();
    objects_.clear();
    current_ = previous_;
    if (!current_) Log::setClock(nullptr);
}

// The count is shared by all worlds, so kinds_ can hold null slots for types this world was never
// asked for.
std::size_t World::nextKind() {
    static std::size_t count = 0;
    return count++;
}

void World::openKind(std::size_t kind, bool (*matches)(Component*)) const {
    auto k = std::make_unique<Kind>();
    k->matches = matches;
    for (Component* c : components_)
        if (c && k->takes(c)) k->items.push_back(c);
    // This raw pointer survives a resize of kinds_ because the Kind itself stays on the heap.
    // kindList has already made room for the index.
    openKinds_.push_back(k.get());
    kinds_[kind] = std::move(k);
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

} // namespace engine
