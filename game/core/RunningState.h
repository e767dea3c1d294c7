#pragma once

#include "game/core/GameState.h"

namespace Zemra {

/// The run is on: the player moves and gameplay objects run.
class RunningState final : public GameState {
  public:
    static constexpr const char* SimpleName = "RunningState";

    std::string ToString() const override { return SimpleName; }
    /// @return PauseState, WinState, LoseState, ChestState
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return true; }
    bool CanBeFirstState() const override { return true; }
};

} // namespace Zemra
