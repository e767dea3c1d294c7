/*
 * Switches off every direct child of its object, then switches one random child back on and keeps
 * it for ActiveObject.
 */
#include "game/track/RandomChildrenSwitcher.h"

#include "engine/core/Transform.h"
#include "game/utilities/ActivationSugar.h"
#include "game/utilities/EnumerableSugar.h"

#include <vector>

namespace Zemra {

void RandomChildrenSwitcher::start() {
    std::vector<engine::Ref<engine::SceneObject>> children;
    // The loop walks a copy of the child list, so it does not depend on the live one.
    for (engine::Transform* child : std::vector<engine::Transform*>(transform().children())) {
        children.emplace_back(&child->gameObject());
        Utilities::ActivationSugar::Off(children.back());
    }
    _activeObject = Utilities::EnumerableSugar::GetRandomElement(children);
    Utilities::ActivationSugar::On(_activeObject);
}

} // namespace Zemra
