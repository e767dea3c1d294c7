/*
 * Names a state by its runtime class and compares runtime classes to decide whether another may
 * follow.
 */
#include "game/core/GameState.h"

#include "game/core/SimpleName.h"

#include <typeindex>

namespace Zemra {

std::string GameState::ToString() const {
    return SimpleNameOf(std::type_index(typeid(*this)));
}

std::vector<std::unique_ptr<GameState>> GameState::PossibleNextStates() const {
    // Without an override, IsNextStatePossible refuses every successor.
    return {};
}

bool GameState::IsNextStatePossible(const GameState& nextState) const {
    for (const auto& possible : PossibleNextStates())
        if (typeid(*possible) == typeid(nextState)) return true;
    return false;
}

} // namespace Zemra
