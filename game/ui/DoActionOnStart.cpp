/*
 * Starts a routine at the first frame that waits once, then invokes the list.
 */
#include "game/ui/DoActionOnStart.h"

#include "game/utilities/ZMath.h"

namespace Zemra::Common {

void DoActionOnStart::start() {
    startRoutine(Run());
}

engine::Routine DoActionOnStart::Run() {
    co_await engine::WaitSeconds{Utilities::ZMath::RandomFloat(delay)};
    action.invoke();
}

} // namespace Zemra::Common
