/*
 * Subscribes a lambda per callback to the scene's machine; awake and StateMachine share Bind,
 * whose cached reference prevents double subscription.
 */
#include "game/core/GameStateMachineUser.h"

#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/PauseState.h"
#include "game/core/PostgameState.h"
#include "game/core/RunningState.h"
#include "game/core/WinState.h"

namespace Zemra {

void GameStateMachineUser::awake() {
    Bind();
}

GameStateMachine* GameStateMachineUser::StateMachine() {
    if (!_gameStateMachine) Bind();
    return _gameStateMachine.get();
}

void GameStateMachineUser::Bind() {
    if (_gameStateMachine) return; // bound to this machine already
    // After one logged failure the silent lookup takes over, so later calls retry without
    // repeating the error.
    GameStateMachine* machine =
        _missingMachineLogged ? FindLazy<GameStateMachine>(this) : RequireLazy<GameStateMachine>(*this);
    if (!machine) {
        _missingMachineLogged = true;
        return;
    }
    _gameStateMachine = machine;
    // The lambdas capture a raw this; passing *this as subscriber lets the machine skip them after
    // removal.
    machine->On<RunningState>([this] { OnGameRun(); }, *this);
    machine->On<PauseState>([this] { OnGamePause(); }, *this);
    machine->On<WinState>([this] { OnGameWin(); }, *this);
    machine->On<LoseState>([this] { OnGameLose(); }, *this);
    machine->On<PostgameState>([this] { OnPostgame(); }, *this);
    // Keep this last: subscribers run in subscription order, so OnGameFinish follows OnGameWin or
    // OnGameLose.
    machine->On<WinState, LoseState>([this] { OnGameFinish(); }, *this);
}

} // namespace Zemra
