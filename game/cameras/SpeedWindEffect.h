#pragma once
// Wind streaks that blow as fast as the player runs: the particle rate follows the speed factor.

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/GameStateMachineUser.h"
#include "game/gameplay/PlayerMovement.h"

namespace Zemra {

class SpeedWindEffect : public GameStateMachineUser {
  public:
    float _defaultRateOverTime = 10; ///< particles per second at speed factor 1

    void start() override;
    void update() override;

  protected:
    void OnGameFinish() override;

  private:
    engine::Ref<Gameplay::PlayerMovement> _playerMovement;
    engine::Ref<engine::ParticleSystem> _particleSystem;
};

} // namespace Zemra
