#pragma once
// Sounds a track object: the audio player on the same object plays at the first touch of the stick
// (a log's hop, a melting zone's hiss, a rail's slide).

#include "game/gameplay/OncePlayerInteractor.h"

namespace Zemra::Audio {

class PlayOnStickTouch : public OncePlayerInteractor {
  public:
    /// Plays the AudioPlayer on the own object; nothing happens without one.
    void OnPlayer(Gameplay::Player* player) override;
};

} // namespace Zemra::Audio
