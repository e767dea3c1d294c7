#pragma once

#include "game/core/GameStateMachineUser.h"

#include <cstdint>

namespace Zemra {

/// The level's reward: on a win it pays the completion reward times the last multiplier reached.
class LevelReward : public GameStateMachineUser {
  public:
    std::int32_t _completionReward = 0; ///< money for completing the level, before the multiplier
    float multiplier = 1.0f;            ///< of the last multiplier block reached

    /// @return multiplier × the completion reward
    float CompletionReward() const { return multiplier * static_cast<float>(_completionReward); }
    bool wantsTicks() const override { return false; }

  protected:
    void OnGameWin() override;
};

} // namespace Zemra
