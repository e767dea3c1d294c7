#pragma once
// An audio player that outlives scene loads, one instance at a time: the music goes on across levels.

#include "game/audio/AudioPlayer.h"

namespace Zemra::Audio {

class CrossSceneAudio : public AudioPlayer {
  public:
    /// Creation hook: a copy created while another instance exists removes its own object, so the one
    /// that came over from the previous scene plays on without a restart; otherwise the object is kept
    /// across scene loads.
    void awake() override;

  private:
    /// @return true when this copy removed its object
    bool RemoveDuplicates();
};

} // namespace Zemra::Audio
