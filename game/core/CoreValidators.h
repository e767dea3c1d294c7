#pragma once
// Checks of the build list and of every scene as it loads, on top of the engine's checks of the files.
// The same checks run in the game (errors are logged and the scene still loads) and in stickrun
// --validate (which fails on them).

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Zemra {

class CoreSettings;

/// @return one error per fault of the build list: it must be the main menu (mainMenuSceneName) followed
/// by levelScenePrefix + 1, + 2, ... without gaps, with at least one level
std::vector<std::string> CheckBuildList(const std::vector<std::string>& scenes, const CoreSettings& settings);

/// @return CheckBuildList of the engine's build list with the current settings the first time that list is
/// checked, and nothing on later calls for the same list and settings (so it is reported once, not at
/// every load)
std::vector<std::string> CheckBuildListOnce();

/// Check a scene that has been read into the world, before its hooks run. A level scene (its name starts
/// with levelScenePrefix) must hold exactly one Level, active, whose number is set or is filled in here
/// from the scene's name, and matches the name; any other scene holds no Level. No lazy service class
/// appears twice. @return one error per fault, naming the scene file and what was expected
std::vector<std::string> CheckScene(const std::string& sceneName, engine::World& world);

/// Run CheckBuildListOnce and CheckScene at every scene load (engine::Scenes::addValidator). Safe to call
/// more than once.
void RegisterCoreValidators();

} // namespace Zemra
