/*
 * Saves the world pose in awake() and writes the frozen parts of it back on each update. The
 * position is read afresh first, so axes that are not frozen keep whatever they were given since.
 */
#include "game/cameras/TransformFreezer.h"

#include "engine/core/Transform.h"

namespace Zemra::Common {

void TransformFreezer::awake() {
    initialPosition = transform().position();
    initialRotation = transform().rotation();
}

void TransformFreezer::update() {
    glm::vec3 p = transform().position();
    if (freezeX) p.x = initialPosition.x;
    if (freezeY) p.y = initialPosition.y;
    if (freezeZ) p.z = initialPosition.z;
    transform().setPosition(p);
    if (freezeRotation) transform().setRotation(initialRotation);
}

} // namespace Zemra::Common
