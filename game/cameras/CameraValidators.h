#pragma once
// Checks of the camera rig a level needs, at every scene load and in stickrun --validate.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Zemra::Cameras {

/// Check a level scene read into the world, before its hooks run: every transform hook other than a
/// player hook has a target, every camera follower finds a CameraMark, and every camera component
/// sits on an object with a virtual camera. Scenes that are not levels are not checked.
/// @return one error per fault, naming the scene file and what was expected
std::vector<std::string> CheckLevelCameras(const std::string& sceneName, engine::World& world);

/// Run CheckLevelCameras at every scene load. Safe to call more than once.
void RegisterCameraValidators();

} // namespace Zemra::Cameras
