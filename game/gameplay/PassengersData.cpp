/*
 * Lists the PassengersData fields by name for the engine's reflection. A field added to the struct
 * needs its own entry here, or code that works through describe does not see it and it keeps its
 * header default, as 0.5 for thrownSleepTime.
 */
#include "game/gameplay/PassengersData.h"

namespace Zemra::Gameplay {

void PassengersData::describe(engine::Fields<PassengersData>& f) {
    f.field("onStickRightRotation", &PassengersData::onStickRightRotation)
        .field("onStickSitRotation", &PassengersData::onStickSitRotation)
        .field("layer", &PassengersData::layer)
        .field("kickOutMinForce", &PassengersData::kickOutMinForce)
        .field("kickOutMaxForce", &PassengersData::kickOutMaxForce)
        .field("forwardMinForce", &PassengersData::forwardMinForce)
        .field("forwardMaxForce", &PassengersData::forwardMaxForce)
        .field("thrownPassengers", &PassengersData::thrownPassengers)
        .field("thrownSleepSpeed", &PassengersData::thrownSleepSpeed)
        .field("thrownSleepTime", &PassengersData::thrownSleepTime)
        .field("thrownSolverIterations", &PassengersData::thrownSolverIterations);
}

} // namespace Zemra::Gameplay
