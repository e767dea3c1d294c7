#pragma once
// The real output: SDL2_mixer on the machine's audio device, WAV and Ogg Vorbis clips.

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

struct Mix_Chunk;

namespace engine {

/// Opens SDL's audio subsystem and the mixer for its lifetime (one at a time). Clips are decoded into the
/// output's format on first play and kept; a pitch other than 1 plays a resampled copy, kept per clip and
/// pitch (in steps of 1/100).
class MixerDevice : public AudioDevice {
  public:
    /// @return an open device, or null with `reason` set when SDL finds no audio device or the mixer
    /// cannot open it (the caller falls back to silence)
    static std::unique_ptr<MixerDevice> open(std::string& reason);
    ~MixerDevice() override;

    /// @return "SDL_mixer (DRIVER)"
    std::string name() const override;
    /// @return false
    bool silent() const override { return false; }
    /// @return output samples per second of one channel
    int outputRate() const { return rate_; }

  protected:
    bool startChannel(int channel, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void stopChannel(int channel) override;
    void setChannelVolume(int channel, float volume) override;
    bool channelSounds(int channel, const Channel& state) const override;

  private:
    MixerDevice() = default;
    /// @return the decoded clip at this pitch, or null (logged once per clip)
    Mix_Chunk* chunk(const AudioClip& clip, int pitchCents);

    struct Decoded;
    std::map<std::pair<std::string, int>, std::unique_ptr<Decoded>> chunks_;
    std::string driver_;
    int rate_ = 0;
    int outputChannels_ = 0;
};

} // namespace engine
