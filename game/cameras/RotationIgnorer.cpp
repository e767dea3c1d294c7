/*
 * The offset is read before detaching, while it is still relative to the parent, and is later
 * added without the parent's rotation or scale.
 */
#include "game/cameras/RotationIgnorer.h"

#include "engine/core/Transform.h"

namespace Zemra {

void RotationIgnorer::start() {
    _originalSwift = transform().localPosition();
    _target = transform().parent();
    transform().setParent(nullptr, true);
}

void RotationIgnorer::update() {
    if (engine::Transform* t = _target.get()) transform().setPosition(t->position() + _originalSwift);
}

} // namespace Zemra
