#pragma once
// The sound emitter of a scene object: one main clip (played, stopped, looped) and any number of
// overlapping one-shots, all on the process's audio output.

#include "engine/audio/AudioDevice.h"
#include "engine/audio/components/AudioClipRef.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

/// Sounds stop with the source: when it is disabled, its object deactivated or removed. A source on an
/// object kept across scene loads plays on through them (the music).
class AudioSource : public Component {
  public:
    // settings
    AudioClipRef clip;        ///< the main clip
    float volume = 1;         ///< 0..1, times the master volume
    float pitch = 1;          ///< playback speed; 1 is the clip's own
    bool loop = false;        ///< the main clip repeats until stopped
    bool playOnAwake = false; ///< play the main clip whenever the source is enabled

    /// Start the main clip from its beginning (stopping it first when it plays). Nothing happens
    /// without a clip.
    void play();
    /// Stop the main clip; one-shots play on.
    void stop();
    /// Play a clip once over whatever plays, at volume times volumeScale; nothing happens for an empty clip.
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    /// @return true while the main clip sounds
    bool isPlaying() const;
    /// Set the volume, the playing main clip included.
    void setVolume(float newVolume);
    /// Stop the main clip and every one-shot.
    void stopAll();

    // engine hooks
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    bool wantsTicks() const override { return false; }

  private:
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

/// Register AudioSource with the class registry (fields clip, volume, pitch, loop, playOnAwake;
/// operations "Play", "Stop").
void registerAudioClasses();

} // namespace engine
