/*
 * Hands the member to the hub, which may switch its object off within that call.
 */
#include "game/core/PausablesMember.h"

#include "game/core/FindLazy.h"
#include "game/core/PausablesHub.h"

namespace Zemra {

void PausablesMember::awake() {
    if (PausablesHub* hub = RequireLazy<PausablesHub>(*this)) hub->AddPausable(*this);
}

} // namespace Zemra
