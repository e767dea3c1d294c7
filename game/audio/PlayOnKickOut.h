#pragma once
// Sounds a thrown passenger: the audio player on the same object, which sits under a passenger, plays
// once in the frame after the passenger is kicked out (off a broken piece, by an obstacle, or forward
// from a full stick).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zemra {
class Passenger;
}

namespace Zemra::Audio {

class PlayOnKickOut : public engine::Component {
  public:
    /// Finds the passenger among the object's ancestors (itself included); none logs an error once.
    void start() override;
    /// Plays the AudioPlayer on the own object the first time the passenger is kicked out.
    void update() override;

  private:
    engine::Ref<Passenger> _passenger;
    bool _played = false;
};

} // namespace Zemra::Audio
