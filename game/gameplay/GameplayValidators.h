#pragma once
// Checks of what a level needs for the run, at every scene load and in stickrun --validate.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Zemra::Gameplay {

/// Check a level scene read into the world, before its hooks run: exactly one Player with a pieces
/// folder whose first child is the starting piece with a PlayerCollider; an active
/// Tutorial; a camera that sees the road under the player; road colliders on the ground layer; and a
/// parent of the player that is neither rotated nor scaled. Scenes that are not levels are not checked.
/// @return one error per fault, naming the scene file and what was expected
std::vector<std::string> CheckLevelForRun(const std::string& sceneName, engine::World& world);

/// Run CheckLevelForRun at every scene load. Safe to call more than once.
void RegisterGameplayValidators();

} // namespace Zemra::Gameplay
