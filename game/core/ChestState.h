#pragma once

#include "game/core/GameState.h"

namespace Zemra {

/// A reward chest is open during the run. Nothing in the game pushes it yet.
class ChestState final : public GameState {
  public:
    static constexpr const char* SimpleName = "ChestState";

    std::string ToString() const override { return SimpleName; }
    /// @return PauseState, RunningState, WinState, LoseState
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return true; }
    bool CanBeFirstState() const override { return true; }
};

} // namespace Zemra
