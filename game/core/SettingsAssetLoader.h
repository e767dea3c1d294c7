#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Zemra {

/// Where SingletonData gets its assets: the engine's settings assets (assets/resources/NAME.json) by default.
/// Tests, and builds without the engine's scene module, can put another source in its place.
class SettingsAssetLoader {
  public:
    /// Loads the asset of this name and class; throws a std::exception with the reason when it cannot.
    using Source = std::function<std::shared_ptr<void>(const std::string& name, std::type_index type)>;

    SettingsAssetLoader() = delete;

    /// @return the asset, or null when the source found nothing; throws with the reason when it failed
    static std::shared_ptr<void> Load(const std::string& name, std::type_index type);
    /// Use this source from now on; null restores the default one.
    static void SetSource(Source source);
};

} // namespace Zemra
