#pragma once

#include "game/core/GameState.h"

namespace Zemra {

/// The run is halted; only a return to running may follow. Nothing in the game pushes it yet.
class PauseState final : public GameState {
  public:
    static constexpr const char* SimpleName = "PauseState";

    std::string ToString() const override { return SimpleName; }
    /// @return RunningState
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return false; }
};

} // namespace Zemra
