/*
 * Activates the tutorial object on enable if the settings exist and ask for it; otherwise it
 * changes nothing.
 */
#include "game/ui/TutorialSwitcher.h"

#include "game/ui/UISettings.h"
#include "game/utilities/ActivationSugar.h"

namespace Zemra::UI {

void TutorialSwitcher::onEnable() {
    const UISettings* settings = UISettings::Instance();
    // Passing false makes a missing _tutorial throw instead of being skipped.
    if (settings && settings->isTutorialVisible) Utilities::ActivationSugar::On(_tutorial, false);
}

} // namespace Zemra::UI
