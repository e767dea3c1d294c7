/*
 * Inspects a level's camera components and gathers every fault as text instead of stopping at the
 * first. RegisterCameraValidators hands the check to the scene loader. A scene whose name does not
 * parse as a level number gives an empty list, the same result as a level without faults.
 */
#include "game/cameras/CameraValidators.h"

#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/scene/Scenes.h"
#include "game/cameras/CameraAutoFollow.h"
#include "game/cameras/CameraMark.h"
#include "game/cameras/CameraShake.h"
#include "game/cameras/CameraZoom.h"
#include "game/cameras/PlayerCamera.h"
#include "game/cameras/PlayerHook.h"
#include "game/cameras/SetCameraPriorityAfter.h"
#include "game/cameras/SetCameraPriorityOnGameRun.h"
#include "game/cameras/SetCameraPriorityOnGameWin.h"
#include "game/cameras/TransformHook.h"
#include "game/core/CoreSettings.h"
#include "game/core/LevelScenes.h"

namespace Zemra::Cameras {

namespace {
// Adds one error for each T whose own object lacks a VirtualCamera. The file text must already end
// in its separator, and type is only wording for the message, so it need not match the class name.
template <class T>
void needVirtualCamera(engine::World& world, const std::string& file, const char* type,
                       std::vector<std::string>& errors) {
    for (T* c : world.findAll<T>(true))
        if (!c->template getComponent<engine::VirtualCamera>())
            errors.push_back(file + "the " + type + " on \"" + c->gameObject().name() +
                             "\" has no VirtualCamera on its object");
}
} // namespace

std::vector<std::string> CheckLevelCameras(const std::string& sceneName, engine::World& world) {
    std::vector<std::string> errors;
    if (!ParseLevelNumber(sceneName, CoreSettingsOrDefaults().levelScenePrefix)) return errors;
    const std::string file = "scenes/" + sceneName + ".json: ";
    // The cast also exempts classes derived from PlayerHook, which may have no target at this
    // point.
    for (Common::TransformHook* hook : world.findAll<Common::TransformHook>(true))
        if (!dynamic_cast<PlayerHook*>(hook) && !hook->target)
            errors.push_back(file + "the TransformHook on \"" + hook->gameObject().name() +
                             "\" has no target to follow");
    // One mark is enough for all followers, so the search is done once before the loop. A follower
    // with both flags off uses no mark and passes here, though it still needs a virtual camera
    // below.
    const bool marked = !world.findAll<CameraMark>(true).empty();
    for (CameraAutoFollow* f : world.findAll<CameraAutoFollow>(true))
        if (!marked && (f->_follow || f->_lookAt))
            errors.push_back(file + "the CameraAutoFollow on \"" + f->gameObject().name() +
                             "\" finds no CameraMark in the level");
    needVirtualCamera<CameraAutoFollow>(world, file, "CameraAutoFollow", errors);
    needVirtualCamera<CameraZoom>(world, file, "CameraZoom", errors);
    needVirtualCamera<CameraShake>(world, file, "camera shake", errors);
    needVirtualCamera<PlayerCamera>(world, file, "PlayerCamera", errors);
    needVirtualCamera<SetCameraPriorityAfter>(world, file, "SetCameraPriorityAfter", errors);
    needVirtualCamera<SetCameraPriorityOnGameRun>(world, file, "SetCameraPriorityOnGameRun", errors);
    needVirtualCamera<SetCameraPriorityOnGameWin>(world, file, "SetCameraPriorityOnGameWin", errors);
    return errors;
}

void RegisterCameraValidators() {
    // The flag outlives the call, so only the first call registers the check and later ones do not
    // add it again.
    static bool done = false;
    if (done) return;
    done = true;
    engine::Scenes::addValidator(&CheckLevelCameras);
}

} // namespace Zemra::Cameras
