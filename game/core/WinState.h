#pragma once

#include "game/core/GameState.h"

namespace Zemra {

/// The stick was used up after the finish line: the level is won.
class WinState final : public GameState {
  public:
    static constexpr const char* SimpleName = "WinState";

    std::string ToString() const override { return SimpleName; }
    /// @return PostgameState, ChestState
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return true; }
};

} // namespace Zemra
