// The transition rules: which state classes may follow each state.
#include "game/core/ChestState.h"
#include "game/core/LoseState.h"
#include "game/core/PauseState.h"
#include "game/core/PostgameState.h"
#include "game/core/RunningState.h"
#include "game/core/WinState.h"

namespace Zemra {
namespace {

template <class... States> std::vector<std::unique_ptr<GameState>> Make() {
    // Filled by push_back because a braced list would have to copy the unique_ptrs, which can't be
    // copied.
    std::vector<std::unique_ptr<GameState>> states;
    (states.push_back(std::make_unique<States>()), ...);
    return states;
}

} // namespace

std::vector<std::unique_ptr<GameState>> RunningState::PossibleNextStates() const {
    return Make<PauseState, WinState, LoseState, ChestState>();
}

std::vector<std::unique_ptr<GameState>> PauseState::PossibleNextStates() const {
    // A win or loss pushed during a pause is refused until RunningState has been pushed again.
    return Make<RunningState>();
}

std::vector<std::unique_ptr<GameState>> WinState::PossibleNextStates() const {
    return Make<PostgameState, ChestState>();
}

std::vector<std::unique_ptr<GameState>> LoseState::PossibleNextStates() const {
    // Unlike a win, a loss can't lead to ChestState.
    return Make<PostgameState>();
}

std::vector<std::unique_ptr<GameState>> ChestState::PossibleNextStates() const {
    // Only the last state is checked, so the same four are accepted whether ChestState followed
    // RunningState or WinState.
    return Make<PauseState, RunningState, WinState, LoseState>();
}

} // namespace Zemra
