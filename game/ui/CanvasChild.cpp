/*
 * Reparents the object once, to the first canvas found; without a canvas it keeps its parent.
 */
#include "game/ui/CanvasChild.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Zemra::UI {

void CanvasChild::start() {
    if (engine::Canvas* canvas = engine::World::current().findFirst<engine::Canvas>())
        transform().setParent(&canvas->transform(), true);
}

} // namespace Zemra::UI
