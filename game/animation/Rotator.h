#pragma once
// Spins an object about one of its own axes at a fixed or drawn speed.

#include "engine/core/Component.h"
#include "game/animation/Axis.h"
#include "game/animation/UpdateType.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Rigidbody;
}

namespace Zemra::Common {

/// Turns in the tick _updateType names, by speed x speedFactor x that tick's time, in degrees.
class Rotator : public engine::Component {
  public:
    // settings
    glm::vec2 _speed{0, 0};      ///< range of speeds when isRandom, degrees per second
    float speed = 0;             ///< the speed when not isRandom
    bool _randomizeSign = false; ///< either way round, with equal chance
    Axis _axis = Axis::Z;        ///< read once, at creation
    UpdateType _updateType = UpdateType::FrameTick;
    bool _useRigidbody = false; ///< turn through the object's rigid body
    float speedFactor = 1;      ///< for other code; nothing in the game changes it
    bool isRandom = false;

    /// @return the speed in use, degrees per second
    float CalculatedSpeed() const { return _calculatedSpeed; }
    /// Draw a new speed (and sign).
    void RecalculateSpeed();

    // engine hooks
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

  private:
    glm::vec2 Speed() const { return isRandom ? _speed : glm::vec2(speed); }
    void SwitchRandomness() { isRandom = !isRandom; } ///< the editor's "Switch Randomness"
    void InitTorqueVector();
    void Rotate();

    float _calculatedSpeed = 0;
    glm::vec3 _torqueVector{0, 0, 0};
    engine::Ref<engine::Rigidbody> _rigidbody;
    // The last turn in degrees and its quaternion: ticks of equal length (every headless frame) turn by the
    // same step, worked out once.
    glm::vec3 _lastTurn{0, 0, 0};
    glm::quat _lastStep{1, 0, 0, 0};
    bool _hasStep = false;
};

} // namespace Zemra::Common
