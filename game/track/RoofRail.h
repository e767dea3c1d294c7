#pragma once
// A pair of parallel rails the player crosses on the stick: at the entry the character jumps up while
// the stick swings a quarter turn to lie across both rails, slides along and down them, and at the exit
// jumps off while the stick swings back to point forward. A stick too short for the rails breaks.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/track/PlayerOnceTouchDetector.h"

#include <glm/glm.hpp>
#include <vector>

namespace Zemra {

class RoofRail : public engine::Component {
  public:
    // Custom settings
    float _distance = 0;              ///< spacing of the rails; the least number of pieces that bridges them
    float _cameraDistanceEffect = 0;  ///< added to the camera's framing distance while on the rail
    glm::vec2 _railBeginAnchor{0.0f}; ///< landing of the jump on: (height, forward) from the rail object
    glm::vec2 _nextRoadStartAnchor{0.0f}; ///< landing of the jump off: (height, forward) from the rail object
    float _playerSpeedFactor = 1;         ///< the player's speed factor while sliding
    float _jumpHeightt = 3;               ///< jump power of both jumps
    // Special setting (if it will go wrong)
    float _angleFactor = -72; ///< factor of the slide's vertical speed
    // Refs
    std::vector<engine::Ref<engine::SceneObject>> _rails; ///< the two rails; rail 0 gives length and height
    engine::Ref<PlayerOnceTouchDetector> _playerEnterDetector;
    engine::Ref<PlayerOnceTouchDetector> _playerFinishDetector;
    engine::Ref<engine::SceneObject> _slideEffect;

    /// @return half the local X scale of rail 0 plus the rail object's world Y (0 without rails)
    float RailHeight() const;
    /// @return the local Z scale of rail 0 (0 without rails)
    float RailLength() const;

    /// The stick reached the entry: jump on, zoom out, start the slide effect, decide the crash.
    void StartRail();
    /// The stick reached the exit: jump off (or crash a stick that became too short), zoom back.
    void FinishRail();
    /// Break the whole stick: the level is lost.
    void CrashPlayer();
    /// Let the slide particles die out where they are.
    void StopSlideEffect();
    /// The jump onto the rail is over: slide.
    void StartDownside();

    void onEnable() override;
    void onDisable() override;
    bool wantsTicks() const override { return false; }

  private:
    void PlayerJumpOn();
    void PlayerJumpOff();
    /// One swing step of the stick to Euler angles (10 a, 45 b, 0) under our convention (see docs).
    engine::TweenHandle RotateJumpTween(int a, int b, int c);
    /// Find the player and its movement if they are not bound yet (they may be created after the rail).
    Gameplay::Player* BindPlayer();
    int PieceCount() const;
    void AddZoom(float delta);

    engine::Ref<Gameplay::Player> _player;
    engine::Ref<Gameplay::PlayerMovement> _playerMovement;
    engine::Ref<PlayerOnceTouchDetector> _subscribedEnter, _subscribedFinish;
    engine::Event<>::Token _enterToken = 0, _finishToken = 0;
    bool _crashing = false; ///< a crash is scheduled or done: the exit does nothing more
};

} // namespace Zemra
