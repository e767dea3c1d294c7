#pragma once

#include "engine/log/Log.h"
#include "game/core/SettingsAssetLoader.h"
#include "game/core/SimpleName.h"

#include <exception>
#include <memory>
#include <string>
#include <typeindex>

namespace Zemra {

/// Base of the settings assets that exist once per game (T is the asset class itself). The asset is loaded
/// on first use from the resources folder by T's simple class name and then cached for the process.
///
/// Designers keep the assets in PathToResourcesFolder; our build stores that folder as assets/resources/,
/// so CoreSettings is read from assets/resources/CoreSettings.json.
template <class T> class SingletonData {
  public:
    /// The folder in which designers keep the settings assets (assets/resources/ in our build).
    static constexpr const char* PathToResourcesFolder = "Assets/Resources";

    /// @return the cached asset, loaded first if the cache is empty; null when no asset of that name can be
    /// loaded. Each later use tries again; the failure is logged once per class until a load succeeds.
    static T* Instance() {
        if (!_instance) HashInstance();
        return _instance.get();
    }
    /// Load the asset into the cache, replacing what is there, even when the load finds nothing.
    static void HashInstance();
    /// Put an asset into the cache directly (tests, tools); null empties the cache so that the next use
    /// loads again. Also forgets a logged failure.
    static void InjectInstance(std::shared_ptr<T> instance) {
        _instance = std::move(instance);
        _failureLogged = false;
    }
    /// @return the asset name it is loaded by, "resources/" followed by T's simple class name
    static std::string ResourceName() { return "resources/" + SimpleNameOf<T>(); }

  protected:
    SingletonData() = default;

  private:
    static inline std::shared_ptr<T> _instance;
    static inline bool _failureLogged = false;
};

template <class T> void SingletonData<T>::HashInstance() {
    std::string reason = "nothing was found";
    try {
        _instance = std::static_pointer_cast<T>(SettingsAssetLoader::Load(ResourceName(), typeid(T)));
    } catch (const std::exception& e) {
        _instance = nullptr;
        reason = e.what();
    }
    if (_instance) {
        _failureLogged = false;
        return;
    }
    // Readers may ask every frame: one message per class is enough to find the missing asset.
    if (_failureLogged) return;
    _failureLogged = true;
    engine::Log::error(fmt::format("Settings asset {} could not be loaded ({}); {} stays empty and every use "
                                   "tries again without a further message",
                                   ResourceName(), reason, SimpleNameOf<T>()));
}

} // namespace Zemra
