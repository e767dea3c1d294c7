#pragma once
// Shakes its virtual camera when the level is won or lost, each with its own profile.

#include "game/cameras/CameraShake.h"
#include "game/core/GameStateMachine.h"

namespace Zemra::Cameras {

class GameStateCameraShake : public CameraShake {
  public:
    engine::SettingsRef<ShakeProfile> _winShake;
    engine::SettingsRef<ShakeProfile> _loseShake;

    void onEnable() override;

  private:
    engine::Ref<GameStateMachine> _gameStateMachine;
};

} // namespace Zemra::Cameras
