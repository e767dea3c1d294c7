#pragma once
// Checks of the track objects a level needs, at every scene load and in stickrun --validate.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Zemra::Gameplay {

/// Check a level scene read into the world, before its hooks run: exactly one Finish, and every roof
/// rail with both detectors, both rails, a spacing of a whole number of pieces, centred on world X 0.
/// Scenes that are not levels are not checked.
/// @return one error per fault, naming the scene file and what was expected
std::vector<std::string> CheckLevelTrack(const std::string& sceneName, engine::World& world);

/// Append the roof rail faults of the world to errors, each starting with `file`.
void CheckRoofRails(const std::string& file, engine::World& world, std::vector<std::string>& errors);

/// Run CheckLevelTrack at every scene load. Safe to call more than once.
void RegisterTrackValidators();

} // namespace Zemra::Gameplay
