#pragma once
// The output of headless runs and of machines without sound: nothing is heard, but every voice lasts as
// long as its clip would, so that whatever waits for a sound's end behaves as with a real output.

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentDevice : public AudioDevice {
  public:
    /// @return "silent"
    std::string name() const override { return "silent"; }
    /// @return true
    bool silent() const override { return true; }

  protected:
    bool startChannel(int, const AudioClip&, float, float, bool) override { return true; }
    void stopChannel(int) override {}
    void setChannelVolume(int, float) override {}
    /// A voice sounds until the device's clock reaches its clip's length divided by its pitch.
    bool channelSounds(int, const Channel& state) const override { return clock() < state.end; }
};

} // namespace engine
