#include "game/core/PausablesHub.h"

#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/PausablesMember.h"

namespace Zemra {

GameStateMachine* PausablesHub::Machine() {
    // A hub placed later in the scene than a member is found before its own enable hook has run.
    if (!_gameStateMachine) {
        // Without a machine the hub switches nothing; that is logged once, naming the machine and the hub.
        GameStateMachine* machine =
            _missingMachineReported ? FindLazy<GameStateMachine>(this) : RequireLazy<GameStateMachine>(*this);
        _missingMachineReported = !machine;
        _gameStateMachine = machine;
    }
    return _gameStateMachine.get();
}

void PausablesHub::onEnable() {
    GameStateMachine* machine = Machine();
    if (!machine || _subscribedMachine == machine) return;
    _subscribedMachine = machine;
    engine::Ref<PausablesHub> self(this);
    machine->On<GameState>(
        [self] {
            if (PausablesHub* hub = self.get()) hub->UpdatePausablesActivityAccordingToState();
        },
        &gameObject());
}

void PausablesHub::AddPausable(PausablesMember& newPausable) {
    _pausables.emplace_back(&newPausable);
    const GameStateMachine* machine = Machine();
    if (!machine) return; // no states to follow: the member stays as it is (logged by Machine)
    const bool active = !machine->IsEmpty() && machine->Last()->IsGameActiveDuringState();
    if (!active) newPausable.gameObject().setActive(false);
}

void PausablesHub::UpdatePausablesActivityAccordingToState() {
    const GameStateMachine* machine = Machine();
    if (!machine || machine->IsEmpty()) return;
    const bool active = machine->Last()->IsGameActiveDuringState();
    for (std::size_t i = 0; i < _pausables.size();) {
        PausablesMember* member = _pausables[i].get();
        if (!member) {
            _pausables.erase(_pausables.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        member->gameObject().setActive(active);
        ++i;
    }
}

} // namespace Zemra
