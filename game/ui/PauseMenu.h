#pragma once
// The pause overlay: Escape or the window losing the focus stops the game where it is and shows a panel
// with the player's settings (sound on or off, reduced motion); Resume (or Escape again) goes on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class UiText;
} // namespace engine

namespace Zemra::UI {

/// Opens `_panel` over the game. While it is open the time scale stays 0 (a slow motion's restore that
/// comes meanwhile is kept for afterwards), steering and the tutorial's start are ignored, and during a
/// run the state machine holds PauseState; closing it restores the time scale and, after PauseState,
/// pushes RunningState again, so the run goes on from where it stopped.
class PauseMenu : public engine::Component {
  public:
    /// Open the overlay (does nothing when it is open).
    void Open();
    /// Close it and go on (does nothing when it is closed).
    void Resume();
    /// Turn the sound on or off (the audio output's stored mute switch) and update the label.
    void ToggleSound();
    /// Turn reduced motion on or off (stored) and update the label.
    void ToggleReducedMotion();
    /// @return true while the overlay is open
    bool IsOpen() const { return _open; }

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

  private:
    friend void RegisterUIClasses();
    void Refresh();

    engine::Ref<engine::SceneObject> _panel;  ///< the overlay, inactive while closed
    engine::Ref<engine::UiText> _soundLabel;  ///< "Sound: On" / "Sound: Off"
    engine::Ref<engine::UiText> _motionLabel; ///< "Reduced motion: On" / "Reduced motion: Off"
    bool _open = false;
    bool _pushedPause = false;
    float _savedScale = 1.0f;
};

} // namespace Zemra::UI
