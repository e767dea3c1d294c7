#pragma once
// The build list and loading scenes by name.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

class Scenes {
  public:
    /// Read assets/build.json ({"scenes": ["MainMenu", "Level_1", ...]}); throws AssetError.
    static void loadBuildList();
    /// @return the scene names of the build list in order
    static const std::vector<std::string>& buildList();
    static int sceneCount() { return static_cast<int>(buildList().size()); }
    /// @return true when the build list holds this exact name
    static bool inBuildList(const std::string& name);
    /// Set the build list directly (tests).
    static void setBuildList(std::vector<std::string> names);

    /// Replace the loaded scenes with this scene now (outside a frame: start-up, tests).
    /// @return false with logged errors when the scene is not in the build list or is malformed
    static bool loadNow(const std::string& name);
    /// Load the scene at the end of the current frame. @return false (with an error) when the name is
    /// not in the build list or another load is pending; nothing changes then
    static bool requestLoad(const std::string& name);
    /// Read a scene file into the world without replacing anything (tests, validation).
    /// @return false with logged errors when it is malformed; nothing is left behind then
    static bool addScene(const std::string& name);

    /// Read a scene file into the world and remove it again at once, running no hook (hot reload
    /// checks a changed scene before anything is replaced). @return every error, empty when it loads
    static std::vector<std::string> check(const std::string& name);

    /// Checks run after a scene's objects exist and before their hooks run. Each returns error
    /// messages, which are logged; the scene still loads (the validate command fails on them).
    using Validator = std::function<std::vector<std::string>(const std::string& sceneName, World& world)>;
    static void addValidator(Validator validator);
    static void clearValidators();

    /// Observers of every completed load (the headless report lists loads).
    using LoadListener = std::function<void(const std::string& sceneName)>;
    static void addLoadListener(LoadListener listener);
};

} // namespace engine
