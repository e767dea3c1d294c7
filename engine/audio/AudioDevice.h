#pragma once
// Where sounds go: a fixed set of mixing channels shared by every source, on a real output or silent.

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

class AudioClip;

/// One playing sound: the channel it holds and a generation, so that a stale id never reaches the sound
/// that took its channel over. 0 is no voice.
using VoiceId = std::uint64_t;

/// The channel bookkeeping common to every output: a voice takes a free channel, or the one that has
/// played longest when all are busy (looping voices are taken last). Backends start and stop the sound.
/// Non-copyable: it owns its channels.
class AudioDevice {
  public:
    /// Channels mixed at once; a 33rd overlapping sound replaces the oldest one.
    static constexpr int kChannels = 32;

    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// @return a short name of the output for messages ("silent", "SDL_mixer (pulseaudio)")
    virtual std::string name() const = 0;
    /// @return true when nothing is heard (no device, or a headless run)
    virtual bool silent() const = 0;

    // voices
    /// Start clip from its beginning on a channel at volume (0..1, times the master volume) and pitch
    /// (playback speed; 1 is the clip's own, values of 0 or less are taken as 0.01), repeating while loop.
    /// @return the voice, or 0 when the backend could not start it (logged by the backend)
    VoiceId play(const AudioClip& clip, float volume, float pitch, bool loop);
    /// Stop the voice; nothing happens for 0, a finished voice or one whose channel was taken over.
    void stop(VoiceId voice);
    /// @return true while the voice sounds (a looping one until stopped)
    bool isPlaying(VoiceId voice) const;
    /// Change a playing voice's volume (0..1, times the master volume); ignored for a finished voice.
    void setVolume(VoiceId voice, float volume);
    /// Stop every voice.
    void stopAll();
    /// @return the channels playing now
    int playingCount() const;

    // master volume
    /// Scale every voice (0..1, clamped), those playing included.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

    // clock
    /// Move the device's clock on by seconds of real time: a silent output ends its voices by it.
    void advance(double seconds) { clock_ += seconds; }
    /// @return seconds of real time counted by advance
    double clock() const { return clock_; }

  protected:
    /// What a channel is playing; `end` is the clock at which a silent voice ends (infinite for loops).
    struct Channel {
        VoiceId voice = 0;
        double start = 0;
        double end = 0;
        float volume = 1;
        bool loop = false;
    };
    /// Start the sound on a free channel. @return false when it cannot be played (logged)
    virtual bool startChannel(int channel, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void stopChannel(int channel) = 0;
    virtual void setChannelVolume(int channel, float volume) = 0;
    /// @return true while the backend still plays the channel's sound
    virtual bool channelSounds(int channel, const Channel& state) const = 0;

    const Channel& channel(int index) const { return channels_[static_cast<std::size_t>(index)]; }

  private:
    int findChannel(VoiceId voice) const;
    int chooseChannel();

    std::array<Channel, kChannels> channels_{};
    std::uint64_t generation_ = 0;
    double clock_ = 0;
    float master_ = 1;
};

} // namespace engine
