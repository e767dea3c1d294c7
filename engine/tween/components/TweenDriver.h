#pragma once
// Advances the process-wide tween system at its place in the frame (after routines and invocations).

#include "engine/core/World.h"

namespace engine {

class TweenDriver : public System {
  public:
    /// Open the frame for the tween system (see TweenSystem::beginFrame).
    void frameStart() override;
    /// Advance every tween by the frame's scaled and unscaled time.
    void afterRoutines(float scaledDt, float unscaledDt) override;
    int order() const override { return 0; }
};

} // namespace engine
