#pragma once
// Checks of the track objects a level needs, at every scene load and in stickrun --validate.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Zemra::Gameplay {

/// Check a level scene read into the world, before its hooks run: exactly one Finish. Scenes that
/// are not levels are not checked.
/// @return one error per fault, naming the scene file and what was expected
std::vector<std::string> CheckLevelTrack(const std::string& sceneName, engine::World& world);

/// Run CheckLevelTrack at every scene load. Safe to call more than once.
void RegisterTrackValidators();

} // namespace Zemra::Gameplay
