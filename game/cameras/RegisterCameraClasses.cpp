/*
 * Registers the camera-side components by name, with the fields, operations and base class that
 * each exposes, plus one settings type for shakes. Each registration is one chain of calls on a
 * temporary builder. The strings are separate from the C++ names, so renaming a member leaves its
 * string as it was. Bases are named by string too: TransformHook and CameraShake are registered
 * here ahead of the classes that name them, while GameStateMachineUser is named here but not
 * registered here.
 */
#include "game/cameras/RegisterCameraClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/cameras/AttachSelfToCameraOnStart.h"
#include "game/cameras/CameraAngleSlider.h"
#include "game/cameras/CameraAutoFollow.h"
#include "game/cameras/CameraMark.h"
#include "game/cameras/CameraPoint.h"
#include "game/cameras/CameraShake.h"
#include "game/cameras/CameraZoom.h"
#include "game/cameras/DestroyOnPostgame.h"
#include "game/cameras/FaceToCamera.h"
#include "game/cameras/GameStateCameraShake.h"
#include "game/cameras/LastPieceHook.h"
#include "game/cameras/LevelEffects.h"
#include "game/cameras/PlayerCamera.h"
#include "game/cameras/PlayerHook.h"
#include "game/cameras/RotationIgnorer.h"
#include "game/cameras/SetCameraPriorityAfter.h"
#include "game/cameras/SetCameraPriorityOnGameRun.h"
#include "game/cameras/SetCameraPriorityOnGameWin.h"
#include "game/cameras/ShakeProfile.h"
#include "game/cameras/SpeedWindEffect.h"
#include "game/cameras/TransformFreezer.h"
#include "game/cameras/TransformHook.h"

namespace Zemra::Cameras {

void RegisterCameraClasses() {
    using Common::TransformFreezer;
    using Common::TransformHook;
    using engine::ClassBuilder;
    // The saved position and rotation are left out, because awake() overwrites them from the
    // transform.
    ClassBuilder<TransformFreezer>("TransformFreezer")
        .field("freezeX", &TransformFreezer::freezeX)
        .field("freezeY", &TransformFreezer::freezeY)
        .field("freezeZ", &TransformFreezer::freezeZ)
        .field("freezeRotation", &TransformFreezer::freezeRotation);

    // followers
    ClassBuilder<TransformHook>("TransformHook")
        .field("target", &TransformHook::target)
        .field("hookRotation", &TransformHook::hookRotation)
        .field("deattachParentOnStart", &TransformHook::deattachParentOnStart)
        .field("useInitialSwift", &TransformHook::useInitialSwift)
        .field("destroyOnParentNull", &TransformHook::destroyOnParentNull)
        .field("_followAxes", &TransformHook::_followAxes)
        .field("followSmoothness", &TransformHook::followSmoothness)
        .field("_isEditor", &TransformHook::_isEditor)
        .field("_updateType", &TransformHook::_updateType);
    // _originalSmoothness is left out because start() overwrites it with followSmoothness, which
    // is registered on TransformHook. BackSmoothnessToNormal hands the string "AnimateSmoothness"
    // to invoke(), so keep the operation's name equal to that string.
    ClassBuilder<PlayerHook>("PlayerHook")
        .base("TransformHook")
        .operation("AnimateSmoothness", &PlayerHook::AnimateSmoothness)
        .operation("BackSmoothnessToNormal", &PlayerHook::BackSmoothnessToNormal);
    // Has no fields, as the player is found at run time.
    ClassBuilder<LastPieceHook>("LastPieceHook");
    ClassBuilder<CameraPoint>("CameraPoint");
    // Has no fields, as start() takes the parent and the offset from the hierarchy.
    ClassBuilder<RotationIgnorer>("RotationIgnorer");
    ClassBuilder<AttachSelfToCameraOnStart>("AttachSelfToCameraOnStart")
        .field("_isZeroLocalPosition", &AttachSelfToCameraOnStart::_isZeroLocalPosition)
        .field("swift", &AttachSelfToCameraOnStart::swift);
    // Has no fields, as the main camera is asked for on each update.
    ClassBuilder<FaceToCamera>("FaceToCamera");

    // camera control
    engine::SettingsBuilder<ShakeProfile>("ShakeProfile")
        .field("frequency", &ShakeProfile::frequency)
        .field("intensity", &ShakeProfile::intensity)
        .field("time", &ShakeProfile::time)
        .field("delay", &ShakeProfile::delay);
    ClassBuilder<CameraShake>("CameraShake").operation("ShakeUsingProfile", &CameraShake::ShakeUsingProfile);
    // Adds just the two profiles; the state machine that triggers them is looked up in onEnable().
    ClassBuilder<GameStateCameraShake>("GameStateCameraShake")
        .base("CameraShake")
        .field("_winShake", &GameStateCameraShake::_winShake)
        .field("_loseShake", &GameStateCameraShake::_loseShake);
    // Has no fields, as the distance is kept in the virtual camera and not in this component.
    ClassBuilder<CameraZoom>("CameraZoom");
    ClassBuilder<CameraAngleSlider>("CameraAngleSlider")
        .field("_label", &CameraAngleSlider::_label)
        .field("_slider", &CameraAngleSlider::_slider)
        .field("_camera", &CameraAngleSlider::_camera)
        .field("_maxAngle", &CameraAngleSlider::_maxAngle);
    ClassBuilder<CameraMark>("CameraMark");
    ClassBuilder<CameraAutoFollow>("CameraAutoFollow")
        .field("_follow", &CameraAutoFollow::_follow)
        .field("_lookAt", &CameraAutoFollow::_lookAt);
    // _after counts from start(), where the waiting routine is launched.
    ClassBuilder<SetCameraPriorityAfter>("SetCameraPriorityAfter")
        .field("_priority", &SetCameraPriorityAfter::_priority)
        .field("_after", &SetCameraPriorityAfter::_after);
    // _priority is declared separately in each of the three priority setters, so each registers it
    // itself instead of getting it from a base.
    ClassBuilder<SetCameraPriorityOnGameRun>("SetCameraPriorityOnGameRun")
        .base("GameStateMachineUser")
        .field("_priority", &SetCameraPriorityOnGameRun::_priority);
    ClassBuilder<SetCameraPriorityOnGameWin>("SetCameraPriorityOnGameWin")
        .base("GameStateMachineUser")
        .field("_priority", &SetCameraPriorityOnGameWin::_priority);
    // Has no settings, as it acts on the virtual camera of its own object.
    ClassBuilder<PlayerCamera>("PlayerCamera").base("GameStateMachineUser");

    // effects
    ClassBuilder<SpeedWindEffect>("SpeedWindEffect")
        .base("GameStateMachineUser")
        .field("_defaultRateOverTime", &SpeedWindEffect::_defaultRateOverTime);
    ClassBuilder<LevelEffects>("LevelEffects")
        .base("GameStateMachineUser")
        .field("_winEffect", &LevelEffects::_winEffect)
        .field("_loseEffect", &LevelEffects::_loseEffect);
    // Left at its default of 0, _delay asks for the destruction without a wait.
    ClassBuilder<DestroyOnPostgame>("DestroyOnPostgame")
        .base("GameStateMachineUser")
        .field("_delay", &DestroyOnPostgame::_delay);
}

} // namespace Zemra::Cameras
