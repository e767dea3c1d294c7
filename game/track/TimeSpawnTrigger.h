#pragma once
// Spawns one object a while after the level starts.

#include "game/track/SpawnTrigger.h"

namespace Zemra::Gameplay {

class TimeSpawnTrigger : public SpawnTrigger {
  public:
    float _delayBetweenSpawns = 0; ///< seconds of game time from the first frame to the spawn

    /// First-frame hook: schedules one "Trigger" by name after the delay.
    void start() override;
};

} // namespace Zemra::Gameplay
