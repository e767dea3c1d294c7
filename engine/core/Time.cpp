/*
 * Gives static access to the clock of the current world. Without a world the getters return fixed
 * values: zero for times and the frame count, 1 for the scale, the default for the physics step.
 * The target frame rate is kept outside the clock, so it does not depend on a world.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <cmath>

namespace engine {

float Time::deltaTime() {
    return World::exists() ? World::current().clock().deltaTime : 0.0f;
}
float Time::unscaledDeltaTime() {
    return World::exists() ? World::current().clock().unscaledDeltaTime : 0.0f;
}
double Time::time() {
    return World::exists() ? World::current().clock().time : 0.0;
}
double Time::unscaledTime() {
    return World::exists() ? World::current().clock().unscaledTime : 0.0;
}
float Time::timeScale() {
    return World::exists() ? World::current().clock().timeScale : 1.0f;
}
float Time::physicsStep() {
    return World::exists() ? World::current().clock().physicsStep : kDefaultPhysicsStep;
}
long Time::frameCount() {
    return World::exists() ? World::current().clock().frameCount : 0;
}

namespace {
int gTargetFrameRate = 60;
}
int Time::targetFrameRate() {
    return gTargetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    gTargetFrameRate = fps;
}

void Time::setTimeScale(float scale) {
    // NaN fails the comparison, so the negated test catches it along with negatives; 0 passes.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::error(fmt::format("Time scale {} is not allowed; using 0", scale));
        scale = 0;
    }
    World::current().clock().timeScale = scale;
}

void Time::setPhysicsStep(float step) {
    if (!(step > 0) || !std::isfinite(step)) {
        Log::error(fmt::format("A physics step of {} s is not allowed; the step stays {} s", step,
                               World::current().clock().physicsStep));
        // Unlike a bad scale, which becomes 0, a bad step leaves the clock untouched.
        return;
    }
    World::current().clock().physicsStep = step;
}

} // namespace engine
