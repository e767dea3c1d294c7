#pragma once
// Runs the character forward and steers it one to one with the finger's point on the road.

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "game/core/GameStateMachineUser.h"

#include <optional>

namespace engine {
class Camera;
class Rigidbody;
class Transform;
} // namespace engine

namespace Zemra::Gameplay {

class Player;
class GameplaySettings;

class PlayerMovement : public GameStateMachineUser {
  public:
    // tuning
    float _forwardSpeed = 0; ///< metres per second at speed factor 1
    float _horizontalSpeed = 0;
    float _jumpPower = 0; ///< upward impulse of the trampoline effect
    float _jumpDuration = 0;
    engine::Ease _jumpEase = engine::Ease::Linear;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Transform> _groundRay;

    // written by other objects
    float speedFactorr = 0;  ///< 0 before the run, 1 while running, lowered by heaps, set by rails
    float verticalSpeed = 0; ///< metres per second added to the world Y
    bool canHandle = true;   ///< steering on or off

    float ForwardSpeed() const { return _forwardSpeed * speedFactorr; }
    float HorizontalSpeed() const { return _horizontalSpeed * speedFactorr; }
    float HorizontalVelocity() const { return _horizontalVelocity; }
    void HorizontalVelocity(float v) { _horizontalVelocity = v; }

    void start() override;
    void update() override;

    /// The heap slow-down: the speed factor goes down to the settings' factor and back to 1.
    void OnCrashInHeap();
    /// One steering step (only the road width is used).
    void NewInput(float xSwift, float xPosition, float roadWidth);
    /// The velocity steering of earlier builds; nothing calls it.
    void OldInput(float xSwift, float xPosition, float roadWidth);
    void CheckForTrampolineEffect();

  protected:
    void OnGameRun() override;
    void OnGameFinish() override;

  private:
    float _horizontalVelocity = 0;
    float _mousePresses = 0;
    engine::Ref<Player> _player;
    engine::Ref<engine::Camera> _camera;
    GameplaySettings* _s = nullptr;
    float _previousX = 0;
    bool _previousXKnown = false; ///< a ray hit the road in the current press
};

} // namespace Zemra::Gameplay
