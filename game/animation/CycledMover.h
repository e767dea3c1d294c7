#pragma once
// Bobs an object up and down along its local Y, for ever.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/animation/EaseNames.h"

namespace Zemra {

/// After _preDelay: up by _amplitude over _appearTime, and down again _restTime after each move began.
/// Stops (at the lower position) once it finds itself disabled when an upward move is due.
class CycledMover : public engine::Component {
  public:
    // configs
    float _preDelay = 0;   ///< seconds before the first move
    float _restTime = 0;   ///< seconds from the start of one move to the start of the next
    float _appearTime = 0; ///< seconds one move takes
    float _amplitude = 0;  ///< world units of one move
    engine::Ease _ease = engine::Ease::OutQuad; ///< the tween facility's own default
    engine::Ref<engine::Transform> _target;     ///< the object that moves

    void start() override;
    bool wantsTicks() const override { return false; }

  private:
    engine::Routine Cycle();
    void Move(int direction);
};

} // namespace Zemra
