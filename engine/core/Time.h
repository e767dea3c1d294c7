#pragma once
// Game time and unscaled time of the running world.

namespace engine {

/// Read-only view of the current world's clock. Inside a physics tick or contact callback,
/// deltaTime() is the physics step.
class Time {
  public:
    static constexpr float kDefaultPhysicsStep = 0.02f;

    static float deltaTime();         ///< scaled frame time (the physics step inside physics)
    static float unscaledDeltaTime(); ///< frame time ignoring the time scale
    static double time();             ///< scaled game time since the world started
    static double unscaledTime();     ///< unscaled time since the world started
    static float timeScale();
    static float physicsStep();
    static long frameCount(); ///< frames begun so far (0 while the first scene is created)

    /// Set the time scale (negative values are taken as 0).
    static void setTimeScale(float scale);
    /// Set the physics step; a step of 0 or less is refused with an error and the step is unchanged.
    static void setPhysicsStep(float step);

    /// Frame-rate cap of the window (frames per second; 0 or less: no cap beyond vertical sync).
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

} // namespace engine
