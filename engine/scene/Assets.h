#pragma once
// The assets folder: safe name resolution, JSON reading with clear errors, and settings assets.

#include "engine/core/Reflect.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

/// The process-wide assets folder, static only. Names that come from files or the command line are
/// resolved here so that they never lead outside the folder.
class Assets {
  public:
    /// Set the assets folder (the default is the one the build was configured with). Caches of assets
    /// read before are kept.
    static void setRoot(const std::filesystem::path& root);
    /// @return the assets folder as set (not made absolute)
    static const std::filesystem::path& root();

    /// Turn an asset name ("templates/StickPiece") into a file inside the assets folder, adding the
    /// extension (with its dot, e.g. ".json") when the name has none. Names that are empty or absolute,
    /// have a "." or ".." part, backslashes, colons or control characters, a part longer than 255 bytes,
    /// or resolve outside the folder (also through a link; compared part by part with the resolved
    /// folder) throw AssetError. The file need not exist.
    static std::filesystem::path resolve(const std::string& name, const std::string& extension);
    /// The one check of every file read from the assets: @return file when it resolves inside the
    /// assets folder; throws AssetError naming `name` otherwise
    static std::filesystem::path checkInside(const std::filesystem::path& file, const std::string& name);
    /// @return the bytes of an asset file; AssetError names the file when it cannot be read
    static std::string readText(const std::filesystem::path& file);
    /// @return the parsed JSON of an asset file (nesting and numbers checked first, see JsonText);
    /// AssetError names the file, the line and column on failure
    static Json readJson(const std::filesystem::path& file);
    /// @return the file's path relative to the assets folder, for messages (valid UTF-8, control
    /// characters escaped)
    static std::string displayName(const std::filesystem::path& file);
};

/// Settings assets: plain data classes registered with SettingsBuilder and stored as JSON in
/// assets/resources/NAME.json as {"class": "HealthData", "fields": {...}} (both entries optional;
/// "class", when present, must name the requested class; fields left out keep their defaults). Each
/// is loaded once per process and shared. Static only.
class SettingsAssets {
  public:
    /// @return the asset with this name (e.g. "resources/BoxHealth") of the given class, loaded once
    ///         per name and class; null with a logged error when it is missing or malformed or the
    ///         class is not a registered settings class
    static std::shared_ptr<void> load(const std::string& name, std::type_index type);
    /// @return load(name, typeid(T)) as a T; null with a logged error as load
    template <class T> static std::shared_ptr<T> load(const std::string& name) {
        return std::static_pointer_cast<T>(load(name, typeid(T)));
    }
    /// Load again from the file, replacing the cached asset. Holders of the old asset keep it.
    /// @return the new asset; null with a logged error when the load fails (the old one is then dropped)
    static std::shared_ptr<void> reload(const std::string& name, std::type_index type);
    /// Forget every cached asset (tests).
    static void clearCache();
    /// @return the same as load but throws AssetError with the reason instead of logging (every field
    ///         error of the file at once, one per line)
    static std::shared_ptr<void> loadOrThrow(const std::string& name, std::type_index type);
};

} // namespace engine
