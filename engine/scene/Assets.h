#pragma once
// The assets folder: safe name resolution, JSON reading with clear errors, and settings assets.

#include "engine/core/Reflect.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Assets {
  public:
    /// Set the assets folder (the default is the one the build was configured with).
    static void setRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();

    /// Turn an asset name ("templates/StickPiece") into a file inside the assets folder, adding the
    /// extension when the name has none. Names that are absolute, contain "..", backslashes or
    /// control characters, or resolve outside the folder throw AssetError.
    static std::filesystem::path resolve(const std::string& name, const std::string& extension);
    /// @return the parsed JSON of an asset file; AssetError names the file and the line on failure
    static Json readJson(const std::filesystem::path& file);
    /// @return the file's path relative to the assets folder, for messages
    static std::string displayName(const std::filesystem::path& file);
};

/// Settings assets: plain data classes registered with SettingsBuilder and stored as JSON in
/// assets/resources/NAME.json as {"class": "HealthData", "fields": {...}}. Each is loaded once per
/// process and shared.
class SettingsAssets {
  public:
    /// @return the asset with this name (e.g. "resources/BoxHealth") of the given class, loaded once;
    /// null with a logged error when it is missing or malformed
    static std::shared_ptr<void> load(const std::string& name, std::type_index type);
    template <class T> static std::shared_ptr<T> load(const std::string& name) {
        return std::static_pointer_cast<T>(load(name, typeid(T)));
    }
    /// Load again, replacing the cached asset (null when the load fails).
    static std::shared_ptr<void> reload(const std::string& name, std::type_index type);
    /// Forget every cached asset (tests).
    static void clearCache();
    /// @return the same as load but throws AssetError with the reason instead of logging
    static std::shared_ptr<void> loadOrThrow(const std::string& name, std::type_index type);
};

} // namespace engine
