/*
 * Builds a one-hop tween from the record's current fields and lists those fields by name for the
 * reflection system.
 */
#include "game/animation/Jump.h"

#include "engine/tween/components/ObjectTweens.h"

namespace Zemra::AnimationSettings {

using engine::ObjectTweens;

engine::TweenHandle Jump::Play(engine::Transform& target) const {
    // toIsZero overrides the landing point: with to at (3, 0, 0) the hop still ends at (0, 0, 0).
    const glm::vec3 end = toIsZero ? glm::vec3(0.0f) : to;
    // isRelative only picks the space here; no setRelative follows, so the landing point is not
    // turned into an offset.
    engine::TweenHandle tween = isRelative ? ObjectTweens::localJump(target, end, height, 1, duration)
                                           : ObjectTweens::jump(target, end, height, 1, duration);
    return tween.setEase(ease);
}

void Jump::describe(engine::Fields<Jump>& f) {
    f.field("to", &Jump::to)
        .field("height", &Jump::height)
        .field("duration", &Jump::duration)
        .field("ease", &Jump::ease)
        .field("isRelative", &Jump::isRelative)
        .field("toIsZero", &Jump::toIsZero);
}

} // namespace Zemra::AnimationSettings
