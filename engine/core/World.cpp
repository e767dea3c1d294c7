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

} // namespace engine
