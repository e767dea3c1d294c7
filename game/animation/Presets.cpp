/*
 * Turns each preset record into one tween on the given transform, and lists its fields by name for
 * reflection. Play is const and reads the fields on each call, so one record can serve several
 * targets, and an edit to it shows in the next tween rather than in one already built.
 */
#include "game/animation/Presets.h"

#include "engine/tween/components/ObjectTweens.h"

namespace Zemra::AnimationSettings {

using engine::ObjectTweens;

engine::TweenHandle Move::Play(engine::Transform& target) const {
    return ObjectTweens::move(target, to, duration).setEase(ease).setRelative(isRelative);
}

engine::TweenHandle Scale::Play(engine::Transform& target) const {
    // The single float is spread over x, y and z. From a scale of 1, to = 0.5 ends at 0.5, or at
    // 1.5 with isRelative.
    return ObjectTweens::scale(target, glm::vec3(to), duration).setEase(ease).setRelative(isRelative);
}

engine::TweenHandle Rotation::Play(engine::Transform& target) const {
    // isLocal chooses which rotation turns, while isRelative separately chooses between an end
    // angle and an added turn, so all four combinations are possible.
    engine::TweenHandle tween = isLocal ? ObjectTweens::localRotate(target, to, duration)
                                        : ObjectTweens::rotate(target, to, duration);
    return tween.setEase(ease).setRelative(isRelative);
}

engine::TweenHandle Jump::Play(engine::Transform& target) const {
    const glm::vec3 end = toIsZero ? glm::vec3(0.0f) : to;
    // Here isRelative means the parent's space, not an offset, which is why the chain below sets
    // the ease but not the relative flag.
    engine::TweenHandle tween = isRelative ? ObjectTweens::localJump(target, end, height, 1, duration)
                                           : ObjectTweens::jump(target, end, height, 1, duration);
    return tween.setEase(ease);
}

void Move::describe(engine::Fields<Move>& f) {
    f.field("to", &Move::to)
        .field("duration", &Move::duration)
        .field("ease", &Move::ease)
        .field("isRelative", &Move::isRelative);
}

void Scale::describe(engine::Fields<Scale>& f) {
    f.field("to", &Scale::to)
        .field("duration", &Scale::duration)
        .field("ease", &Scale::ease)
        .field("isRelative", &Scale::isRelative);
}

void Rotation::describe(engine::Fields<Rotation>& f) {
    f.field("to", &Rotation::to)
        .field("duration", &Rotation::duration)
        .field("ease", &Rotation::ease)
        .field("isRelative", &Rotation::isRelative)
        .field("isLocal", &Rotation::isLocal);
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
