/*
 * Asks the engine to call "Trigger" by name after the delay.
 */
#include "game/track/TimeSpawnTrigger.h"

namespace Zemra::Gameplay {

void TimeSpawnTrigger::start() {
    invoke("Trigger", _delayBetweenSpawns);
}

} // namespace Zemra::Gameplay
