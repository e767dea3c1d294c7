/*
 * Makes the utility components known to the engine's class registry, along with the fields it can
 * reach by name.
 */
#include "game/utilities/RegisterUtilitiesClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/utilities/FPSBooster.h"
#include "game/utilities/ZSwipes.h"

namespace Zemra::Utilities {

void RegisterUtilitiesClasses() {
    // The strings are independent of the C++ identifiers: renaming a member leaves its registered
    // name unchanged.
    engine::ClassBuilder<ZSwipes>("ZSwipes")
        .field("detectSwipeOnlyAfterRelease", &ZSwipes::detectSwipeOnlyAfterRelease)
        .field("minDistanceForSwipe", &ZSwipes::minDistanceForSwipe);
    engine::ClassBuilder<FPSBooster>("FPSBooster").field("_desiredFPS", &FPSBooster::_desiredFPS);
}

} // namespace Zemra::Utilities
