/*
 * Registers the two pickup switches by name, which makes them reachable through reflection.
 */
#include "game/gameplay/Pickups.h"

namespace Zemra::Gameplay {

void Pickups::describe(engine::Fields<Pickups>& f) {
    f.field("moneyBillsEnabled", &Pickups::moneyBillsEnabled)
        .field("sticksPointsEnabled", &Pickups::sticksPointsEnabled);
}

} // namespace Zemra::Gameplay
