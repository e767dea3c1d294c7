#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ILazy.h"

#include <vector>

namespace Zemra {

class GameStateMachine;
class PausablesMember;

/// Switches every PausablesMember's object on or off after each accepted state push, by the new state's
/// IsGameActiveDuringState. A lazy service.
class PausablesHub : public engine::Component, public ILazy {
  public:
    /// Append the member to the list shared by all hubs. When the machine's history is empty or the last
    /// state is not game-active, its object is switched off at once; otherwise it is left as it is.
    void AddPausable(PausablesMember& newPausable);
    /// Switch every member on when the last state is game-active, off otherwise. Members that are gone
    /// (removed components or objects, also those of earlier scenes) are dropped from the list on the way.
    void UpdatePausablesActivityAccordingToState();

    /// @return the members registered so far, process-wide (entries of removed members read empty until
    /// the next update drops them)
    static const std::vector<engine::Ref<PausablesMember>>& Pausables() { return _pausables; }

    // engine hooks
    /// Finds the scene's machine and subscribes the update to every push (GameState), owned by the hub's
    /// object; once per machine.
    void onEnable() override;
    bool wantsTicks() const override { return false; }

  private:
    friend void RegisterCoreClasses();

    GameStateMachine* Machine();

    static inline std::vector<engine::Ref<PausablesMember>> _pausables;
    engine::Ref<GameStateMachine> _gameStateMachine;
    bool _missingMachineReported = false;             ///< the missing state machine is logged once
    engine::Ref<GameStateMachine> _subscribedMachine; ///< the machine whose pushes the hub hears
};

} // namespace Zemra
