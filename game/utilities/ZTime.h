#pragma once
// The time scale together with the physics step.

namespace Zemra::Utilities {

class ZTime {
  public:
    /// Seconds of physics step per unit of time scale.
    static constexpr float FixedDeltaTimeFactor = 0.02f;

    static float TimeScale();
    /// Set the time scale and the physics step (scale x 0.02 s). A scale of 0 pauses physics and
    /// leaves the step as it was: the step is never 0.
    static void TimeScale(float value);
};

} // namespace Zemra::Utilities
