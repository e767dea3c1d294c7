/*
 * Plays a uniform scale tween from the record's fields and names those fields for reflection.
 */
#include "game/animation/Scale.h"

#include "engine/tween/components/ObjectTweens.h"

namespace Zemra::AnimationSettings {

using engine::ObjectTweens;

engine::TweenHandle Scale::Play(engine::Transform& target) const {
    // From a scale of 2, to = 3 ends at 3 on each axis, or at 5 when relative.
    return ObjectTweens::scale(target, glm::vec3(to), duration).setEase(ease).setRelative(isRelative);
}

void Scale::describe(engine::Fields<Scale>& f) {
    f.field("to", &Scale::to)
        .field("duration", &Scale::duration)
        .field("ease", &Scale::ease)
        .field("isRelative", &Scale::isRelative);
}

} // namespace Zemra::AnimationSettings
