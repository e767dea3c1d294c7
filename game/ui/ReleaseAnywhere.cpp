/*
 * Latches a press and reports its release once; a press and release in the same tick also count.
 */
#include "game/ui/ReleaseAnywhere.h"

#include "game/utilities/ZInput.h"

namespace Zemra::UI {

bool ReleaseAnywhere::Released() {
    if (Utilities::ZInput::IsMousePressed()) _pressBegan = true;
    if (!Utilities::ZInput::IsMouseReleased() || !_pressBegan) return false;
    _pressBegan = false;
    return true;
}

} // namespace Zemra::UI
