#pragma once
// Game time and unscaled time of the running world.

namespace engine {

/// The current world's clock, static only. Readers work without a world (0, or the defaults: time
/// scale 1, the default physics step); the setters of the world's clock need one and throw
/// InvalidOperationError otherwise. Inside a physics tick or contact callback, deltaTime() is the
/// physics step.
class Time {
  public:
    /// The physics step in seconds that every scene load restores.
    static constexpr float kDefaultPhysicsStep = 0.02f;

    static float deltaTime();         ///< scaled frame time in seconds (the physics step inside physics)
    static float unscaledDeltaTime(); ///< frame time in seconds ignoring the time scale
    static double time();             ///< scaled game time in seconds since the world started
    static double unscaledTime();     ///< unscaled time in seconds since the world started
    static float timeScale();         ///< factor from unscaled to scaled time (1 after every scene load)
    static float physicsStep();       ///< seconds of scaled time per physics step
    static long frameCount();         ///< frames begun so far (0 while the first scene is created)

    /// Set the time scale; negative and non-finite values are logged as errors and taken as 0.
    static void setTimeScale(float scale);
    /// Set the physics step in seconds; a step of 0 or less (or not finite) is refused with an error and
    /// the step is unchanged.
    static void setPhysicsStep(float step);

    /// Frame-rate cap of the window (frames per second; 0 or less: no cap beyond vertical sync); 60
    /// until set. Process-wide: it needs no world and survives scene loads.
    static int targetFrameRate();
    /// Set the frame-rate cap that targetFrameRate() returns (no check of the value).
    static void setTargetFrameRate(int fps);
};

} // namespace engine
