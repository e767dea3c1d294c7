/*
 * Passes the subclass's Calculate() result to the image on every update.
 */
#include "game/ui/FillBarBase.h"

#include "engine/ui/UiImage.h"

namespace Zemra {

void FillBarBase::update() {
    _image->setFillAmount(Calculate());
}

} // namespace Zemra
