/*
 * Sizes the object once by a single random factor.
 */
#include "game/track/RandomScaleApplier.h"

#include "engine/core/Transform.h"
#include "game/utilities/ZMath.h"

namespace Zemra::Gameplay {

void RandomScaleApplier::start() {
    // When relative, a scale of (1, 2, 1) and a factor of 1.5 give (1.5, 3, 1.5); otherwise (1.5,
    // 1.5, 1.5).
    const glm::vec3 base = _isRelative ? transform().localScale() : glm::vec3(1.0f);
    const float s = Utilities::ZMath::RandomFloat(_scaleRange);
    transform().setLocalScale(base * s);
}

} // namespace Zemra::Gameplay
