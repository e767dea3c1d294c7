/*
 * Switches the joystick body off once the run has finished.
 */
#include "game/ui/JoystickSwitcher.h"

#include "game/utilities/ActivationSugar.h"

namespace Zemra {

void JoystickSwitcher::OnGameFinish() {
    Utilities::ActivationSugar::Off(_joystickBody);
}

} // namespace Zemra
