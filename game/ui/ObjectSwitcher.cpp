/*
 * Picks one target at random on every enable; all are switched off first so that just the chosen
 * one is left on.
 */
#include "game/ui/ObjectSwitcher.h"

#include "game/utilities/ActivationSugar.h"
#include "game/utilities/EnumerableSugar.h"

namespace Zemra {

void ObjectSwitcher::onEnable() {
    for (const auto& t : _targets)
        Utilities::ActivationSugar::Off(t);
    Utilities::ActivationSugar::On(Utilities::EnumerableSugar::GetRandomElement(_targets));
}

} // namespace Zemra
