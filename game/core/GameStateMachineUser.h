#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zemra {

class GameStateMachine;

/// Base of the components that react to game states by overriding callbacks. Each binds its callbacks to
/// the scene's GameStateMachine once (in its creation hook, or at the first use of StateMachine, whichever
/// comes first), in this order: RunningState, PauseState, WinState, LoseState, PostgameState, then WinState
/// and LoseState to OnGameFinish. So on a win each user's OnGameWin runs before its own OnGameFinish, and
/// users are called in the order in which they were bound. A removed user is never called again.
class GameStateMachineUser : public engine::Component {
  public:
    /// Creation hook: finds or creates the machine and binds the callbacks. Overrides call it first.
    void awake() override;

    /// @return the scene's machine, found or created and bound when none is cached or the cached one was
    /// removed; null when the scene has none and runtime creation is disabled (logged once per component),
    /// in which case the caller skips its work
    GameStateMachine* StateMachine();

  protected:
    // state callbacks: nothing in the base
    /// A RunningState was pushed.
    virtual void OnGameRun() {}
    /// A PauseState was pushed.
    virtual void OnGamePause() {}
    /// A WinState was pushed (before OnGameFinish).
    virtual void OnGameWin() {}
    /// A LoseState was pushed (before OnGameFinish).
    virtual void OnGameLose() {}
    /// A PostgameState was pushed: the scene is being left.
    virtual void OnPostgame() {}
    /// A WinState or a LoseState was pushed: the run is over whatever the outcome.
    virtual void OnGameFinish() {}

  private:
    void Bind();

    engine::Ref<GameStateMachine> _gameStateMachine;
    bool _missingMachineLogged = false;
};

} // namespace Zemra
