#pragma once

#include "game/core/GameState.h"

namespace Zemra {

/// The scene is being left. Final: no state may follow it.
class PostgameState final : public GameState {
  public:
    static constexpr const char* SimpleName = "PostgameState";

    std::string ToString() const override { return SimpleName; }
    /// @return false for every state
    bool IsNextStatePossible(const GameState&) const override { return false; }
    bool IsGameActiveDuringState() const override { return false; }
    bool CanBeFirstState() const override { return true; }
};

} // namespace Zemra
