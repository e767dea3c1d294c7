#pragma once
// Advances the process-wide tween system at its place in the frame (after routines and invocations).

#include "engine/core/World.h"

namespace engine {

/// The system that updates TweenSystem::instance() once per frame.
class TweenDriver : public System {
  public:
    /// Advance the process-wide tween system by this frame's scaled and unscaled seconds.
    void afterRoutines(float scaledDt, float unscaledDt) override;
    /// @return 0: the default place among the systems of the step
    int order() const override { return 0; }
};

} // namespace engine
