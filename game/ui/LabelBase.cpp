/*
 * Copies the subclass's GetText() into the label on every update.
 */
#include "game/ui/LabelBase.h"

#include "engine/ui/TextLabel.h"

namespace Zemra {

void LabelBase::update() {
    _label->text = GetText();
}

} // namespace Zemra
