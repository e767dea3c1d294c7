/*
 * Stops and resumes the game by way of the time scale, the paused flag in PlayerSettings and,
 * during a run, the state machine. update() decides from Escape and the focus whether to call
 * Open() or Resume(), and lateUpdate() holds the time scale at 0 in between. _open guards both
 * calls, so _savedScale and _pushedPause belong to one pause at a time.
 */
#include "game/ui/PauseMenu.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/ui/TextLabel.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/PauseState.h"
#include "game/core/PlayerSettings.h"
#include "game/core/RunningState.h"

namespace Zemra::UI {

void PauseMenu::awake() {
    if (engine::SceneObject* panel = _panel.get()) panel->setActive(false);
    Refresh();
}

void PauseMenu::update() {
    auto& input = engine::InputState::current();
    const bool escape = input.keyDown(engine::Key::Escape);
    // One branch per tick: the Escape that closes the menu cannot open it again in the same call,
    // and a focus loss while open changes nothing.
    if (_open) {
        if (escape) Resume();
    } else if (escape || input.focusLost()) {
        Open();
    }
}

void PauseMenu::lateUpdate() {
    // Whatever set the time scale during the frame (a slow motion ending on real time), it waits.
    if (!_open || engine::Time::timeScale() == 0.0f) return;
    // If a slow motion ends during the pause and sets 1, that 1 is kept here for Resume() and the
    // scale goes back to 0.
    _savedScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
}

void PauseMenu::Open() {
    if (_open) return;
    _open = true;
    PlayerSettings::SetPaused(true);
    _savedScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    _pushedPause = false;
    GameStateMachine* machine = FindLazy<GameStateMachine>(this);
    // PauseState is pushed only over RunningState, so closing a pause opened outside a run does
    // not start one.
    if (machine && machine->Last() && dynamic_cast<const RunningState*>(machine->Last())) {
        machine->Push<PauseState>();
        _pushedPause = true;
    }
    if (engine::SceneObject* panel = _panel.get()) panel->setActive(true);
    Refresh();
}

void PauseMenu::Resume() {
    if (!_open) return;
    _open = false;
    PlayerSettings::SetPaused(false);
    if (engine::SceneObject* panel = _panel.get()) panel->setActive(false);
    engine::Time::setTimeScale(_savedScale);
    if (_pushedPause)
        if (GameStateMachine* machine = FindLazy<GameStateMachine>(this)) machine->Push<RunningState>();
    _pushedPause = false;
}

void PauseMenu::ToggleSound() {
    engine::Audio::setMuted(!engine::Audio::muted());
    Refresh();
}

void PauseMenu::ToggleReducedMotion() {
    PlayerSettings::SetReducedMotion(!PlayerSettings::ReducedMotion());
    Refresh();
}

void PauseMenu::onDestroy() {
    // A scene load while paused: the next scene starts unpaused (its load restores the time scale).
    if (_open) PlayerSettings::SetPaused(false);
    _open = false;
}

void PauseMenu::Refresh() {
    if (engine::UiText* t = _soundLabel.get()) t->text = engine::Audio::muted() ? "Sound: Off" : "Sound: On";
    if (engine::UiText* t = _motionLabel.get())
        t->text = PlayerSettings::ReducedMotion() ? "Reduced motion: On" : "Reduced motion: Off";
}

} // namespace Zemra::UI
