#pragma once
// The build list and loading scenes by name.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

/// The build list and scene loading, static only. Scene names are the names of the build list; a
/// scene named N is the file assets/scenes/N.json. Loads need a running World.
class Scenes {
  public:
    /// Read assets/build.json ({"scenes": ["MainMenu", "Level_1", ...]}), replacing the list.
    /// @throws AssetError naming the file and entry for a missing or malformed file, an empty list,
    ///         a name that is listed twice, holds "/" or is not a safe asset name; the list is unchanged then
    static void loadBuildList();
    /// @return the scene names of the build list in order; read from assets/build.json on first use
    ///         (a failure is logged once and the list stays empty)
    static const std::vector<std::string>& buildList();
    /// @return the number of scenes in the build list
    static int sceneCount() { return static_cast<int>(buildList().size()); }
    /// @return true when the build list holds this exact name
    static bool inBuildList(const std::string& name);
    /// @return the one wording of a refused name: The scene "NAME" is not in the build list
    /// (assets/build.json); nothing was loaded
    static std::string notInBuildList(const std::string& name);
    /// Set the build list directly, with no checks (tests).
    static void setBuildList(std::vector<std::string> names);

    /// Replace the world's loaded scenes with this scene now (outside a frame: start-up, tests); the
    /// load listeners are told in every case past the build-list check.
    /// @return false with logged errors when the scene is not in the build list (nothing changes) or
    ///         its file is missing or malformed (the old scenes are gone and the new one's objects removed)
    static bool loadNow(World& world, const std::string& name);
    /// Load the scene into the world at the end of its current frame. @return false (with an error)
    /// when the name is not in the build list or another load is pending; nothing changes then. Errors
    /// of the file itself show up in the log when the load runs
    static bool requestLoad(World& world, const std::string& name);
    /// Read a scene file into the world without replacing anything (tests, validation); validators
    /// run, then the creation hooks. @return false with logged errors when it is missing or malformed;
    /// the objects it made are removed then (freed at the end of the frame)
    static bool addScene(World& world, const std::string& name);
    /// loadNow, requestLoad and addScene on the running world (World::current(); throws
    /// InvalidOperationError when none runs), for callers that have no world at hand.
    static bool loadNow(const std::string& name);
    static bool requestLoad(const std::string& name);
    static bool addScene(const std::string& name);

    /// Read a scene file into the world and remove it again at once, running no hook (hot reload
    /// checks a changed scene before anything is replaced). @return every error, empty when it loads
    static std::vector<std::string> check(const std::string& name);

    /// Checks run after a scene's objects exist and before their hooks run. Each returns error
    /// messages, which are logged; the scene still loads (the validate command fails on them).
    using Validator = std::function<std::vector<std::string>(const std::string& sceneName, World& world)>;
    /// Add a check run on every later scene read, after those added before.
    static void addValidator(Validator validator);
    /// Remove every check.
    static void clearValidators();

    /// Observers of every load by name, after it ran, whether or not the file read well (the headless
    /// report lists loads).
    using LoadListener = std::function<void(const std::string& sceneName)>;
    /// Add an observer; it cannot be removed.
    static void addLoadListener(LoadListener listener);
};

} // namespace engine
