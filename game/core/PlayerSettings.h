#pragma once
// The player's own settings from the pause panel, kept in the preference store across launches:
// reduced motion ("ReducedMotion", 0 or 1) and whether the pause overlay is open now (not stored).
// Sound on or off is the audio output's mute switch ("AudioMuted"), which the audio facility keeps.

namespace Zemra {

class PlayerSettings {
  public:
    /// Preference key of reduced motion.
    static constexpr const char* ReducedMotionKey = "ReducedMotion";

    /// @return true when the player turned shakes and punches off (false when never set)
    static bool ReducedMotion();
    /// Store reduced motion; an unchanged value is not written again.
    static void SetReducedMotion(bool on);

    /// @return true while the pause overlay is open: the run stands still and ignores steering
    static bool Paused();
    /// Set by the pause overlay when it opens and closes.
    static void SetPaused(bool paused);
};

} // namespace Zemra
