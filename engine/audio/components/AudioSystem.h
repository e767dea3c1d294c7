#pragma once
// Keeps the audio output's clock with the frames: a silent output ends its sounds by it.

#include "engine/core/World.h"

namespace engine {

/// Moves the output's clock on by each frame's unscaled time (sounds play in real time, whatever the
/// time scale), after routines and named invocations.
class AudioSystem : public System {
  public:
    void afterRoutines(float scaledDt, float unscaledDt) override;
    int order() const override { return 10; }
};

} // namespace engine
