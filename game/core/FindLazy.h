#pragma once
// Finding or creating the per-scene services that carry ILazy.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/CoreSettings.h"
#include "game/core/CreatedAtRuntime.h"
#include "game/core/ILazy.h"
#include "game/core/SimpleName.h"

#include <concepts>
#include <string>

namespace Zemra {

/// Logged by every lookup that finds more than one service of a kind.
inline constexpr const char* LazyDuplicatesMessage =
    "There are more than 1 LazyCreating objects! Please, find the duplicates and remove them.";

/// A component class that FindLazy may find or create.
template <class T>
concept LazyService =
    std::derived_from<T, engine::Component> && std::derived_from<T, ILazy> && std::default_initializable<T>;

/// Look the service up among the active and enabled components of the loaded scenes. With more than one,
/// the duplicates error is logged and the first is used. With none, a new active object named T's simple
/// name followed by " [created at runtime]" is made in the active scene and T is attached; its creation and
/// enable hooks have run when this returns. No cache: every call scans. The search runs in the caller's world
/// (the current world without a caller).
/// @return the service, or null, silently, when there is none and CoreSettings forbids runtime creation
/// (a missing CoreSettings asset counts as allowing it)
template <LazyService T> T* FindLazy(const engine::Component* caller = nullptr) {
    engine::World& world = caller ? caller->gameObject().world() : engine::World::current();
    const std::vector<T*> found = world.findAll<T>();
    if (found.size() > 1) engine::Log::error(LazyDuplicatesMessage);
    if (!found.empty()) return found.front();
    if (const CoreSettings* settings = CoreSettings::Instance();
        settings && !settings->lazyRuntimeCreationEnabled)
        return nullptr;
    engine::SceneObject& object = world.createObject(SimpleNameOf<T>() + std::string(CreatedAtRuntimeSuffix));
    return &object.addComponent<T>();
}

/// FindLazy for a caller that cannot do its work without the service.
/// @return the service, or null after logging an error that names the service and the caller, so that the
/// caller skips its work instead of failing
template <LazyService T> T* RequireLazy(const engine::Component& caller) {
    T* service = FindLazy<T>(&caller);
    if (!service)
        engine::Log::error(
            fmt::format("No {} in the scene and runtime creation is disabled; {} skips its work",
                        SimpleNameOf<T>(), SimpleNameOf(std::type_index(typeid(caller)))));
    return service;
}

} // namespace Zemra
