#pragma once
// Advances the process-wide tween system at its place in the frame (after routines and invocations).

#include "engine/core/World.h"

namespace engine {

/// The system that updates TweenSystem::instance() once per frame.
class TweenDriver : public System {
  public:
    /// Open the frame for the tween system (see TweenSystem::beginFrame).
    void frameStart() override;
    /// Advance every tween by the frame's scaled and unscaled time.
    void afterRoutines(float scaledDt, float unscaledDt) override;
    /// @return 0: the default place among the systems of the step
    int order() const override { return 0; }
};

} // namespace engine
