/*
 * Passes the time scale through to the engine and keeps the physics step in proportion to it.
 */
#include "game/utilities/ZTime.h"

#include "engine/core/Time.h"

namespace Zemra::Utilities {

float ZTime::TimeScale() {
    return engine::Time::timeScale();
}

void ZTime::TimeScale(float value) {
    engine::Time::setTimeScale(value);
    // Worked out from the scale read back from the engine: 0.5 gives a step of 0.01 s.
    float step = engine::Time::timeScale() * FixedDeltaTimeFactor;
    if (step > 0) engine::Time::setPhysicsStep(step);
}

} // namespace Zemra::Utilities
