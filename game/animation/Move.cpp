/*
 * Plays a tween of the world position from the record's fields and names those fields for
 * reflection.
 */
#include "game/animation/Move.h"

#include "engine/tween/components/ObjectTweens.h"

namespace Zemra::AnimationSettings {

using engine::ObjectTweens;

engine::TweenHandle Move::Play(engine::Transform& target) const {
    // From x = 5 with to.x = 2, a relative move ends at x = 7 and an absolute one at x = 2.
    return ObjectTweens::move(target, to, duration).setEase(ease).setRelative(isRelative);
}

void Move::describe(engine::Fields<Move>& f) {
    f.field("to", &Move::to)
        .field("duration", &Move::duration)
        .field("ease", &Move::ease)
        .field("isRelative", &Move::isRelative);
}

} // namespace Zemra::AnimationSettings
