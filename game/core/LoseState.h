#pragma once

#include "game/core/GameState.h"

namespace Zemra {

/// The stick was used up before the finish line, or crashed on a rail: the level is lost.
class LoseState final : public GameState {
  public:
    static constexpr const char* SimpleName = "LoseState";

    std::string ToString() const override { return SimpleName; }
    /// @return PostgameState
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override;
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return true; }
};

} // namespace Zemra
