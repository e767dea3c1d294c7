/*
 * Passes the touch hook of OncePlayerInteractor on to Detected, without the player argument.
 */
#include "game/track/PlayerOnceTouchDetector.h"

namespace Zemra {

void PlayerOnceTouchDetector::OnPlayer(Gameplay::Player*) {
    if (Detected.hasSubscribers()) Detected.invoke();
}

} // namespace Zemra
