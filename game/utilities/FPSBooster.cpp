/*
 * Hands _desiredFPS to the engine at start; later edits of the field are not picked up.
 */
#include "game/utilities/FPSBooster.h"

#include "engine/core/Time.h"

namespace Zemra::Utilities {

void FPSBooster::start() {
    engine::Time::setTargetFrameRate(_desiredFPS);
}

} // namespace Zemra::Utilities
