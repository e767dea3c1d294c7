/*
 * Shifts the object once in world space by a random offset; an _axes component of 0 leaves that
 * coordinate unchanged.
 */
#include "game/track/RandomSwiftApplier.h"

#include "engine/core/Transform.h"
#include "game/utilities/ZMath.h"

namespace Zemra::Gameplay {

using Utilities::ZMath;

void RandomSwiftApplier::start() {
    transform().setPosition(transform().position() +
                            ZMath::Multiply(ZMath::RandomPointInsideBox(_amplitude, true), _axes));
}

} // namespace Zemra::Gameplay
