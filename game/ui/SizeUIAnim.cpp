/*
 * Tweens the object's scale between two uniform values: with the defaults, to 0.9 in Positive()
 * and to 1 in Negative().
 */
#include "game/ui/SizeUIAnim.h"

#include "engine/tween/components/ObjectTweens.h"

namespace Zemra::UI {

void SizeUIAnim::Positive() {
    engine::ObjectTweens::scale(transform(), glm::vec3(to), duration).setRelative(_isRelative);
}

void SizeUIAnim::Negative() {
    engine::ObjectTweens::scale(transform(), glm::vec3(from), duration).setRelative(_isRelative);
}

} // namespace Zemra::UI
