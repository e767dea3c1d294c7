/*
 * Plays a turn of the local or world rotation from the record's fields and names those fields for
 * reflection.
 */
#include "game/animation/Rotation.h"

#include "engine/tween/components/ObjectTweens.h"

namespace Zemra::AnimationSettings {

using engine::ObjectTweens;

engine::TweenHandle Rotation::Play(engine::Transform& target) const {
    // isLocal picks the space and isRelative the meaning of the angles: from 30 degrees about z,
    // to.z = 90 ends at 90, or at 120 when relative.
    engine::TweenHandle tween = isLocal ? ObjectTweens::localRotate(target, to, duration)
                                        : ObjectTweens::rotate(target, to, duration);
    return tween.setEase(ease).setRelative(isRelative);
}

void Rotation::describe(engine::Fields<Rotation>& f) {
    f.field("to", &Rotation::to)
        .field("duration", &Rotation::duration)
        .field("ease", &Rotation::ease)
        .field("isRelative", &Rotation::isRelative)
        .field("isLocal", &Rotation::isLocal);
}

} // namespace Zemra::AnimationSettings
