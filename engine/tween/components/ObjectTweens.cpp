/*
 * Builds tweens on scene objects by pairing a getter and setter that hold the object's raw pointer
 * with a target from targetOf, then handing them to the process-wide system. The pointer is valid
 * only while the object exists, so each tween carries a target whose alive test drops it once the
 * handle stops resolving. The same target holds the entity's address as id, which is how
 * ObjectTweens::kill finds these tweens later. TweenDriver supplies the time by passing the
 * frame's seconds on to that system.
 */
#include "engine/tween/components/ObjectTweens.h"

#include "engine/render/components/MeshRenderer.h"
#include "engine/tween/components/TweenDriver.h"

namespace engine {

void TweenDriver::frameStart() {
    Tweens::system().beginFrame();
}

// Call it once per frame: a second call would advance the tweens by the same seconds again.
void TweenDriver::afterRoutines(float scaledDt, float unscaledDt) {
    Tweens::system().update(scaledDt, unscaledDt);
}

TweenTarget targetOf(const Entity& entity) {
    // The test keeps a copy of the handle, so it can still run after the entity is gone, when
    // following the address would be invalid. The id is the address as an Entity, the same one
    // kill passes to killTarget.
    Handle h = entity.handle();
    return TweenTarget{[h] { return HandleTable::resolve(h) != nullptr; }, &entity};
}

namespace {
// The getter and setter capture the raw pointer; the target's liveness check runs first every update.
TweenHandle v3(Transform& t, glm::vec3 (Transform::*get)() const, void (Transform::*set)(const glm::vec3&),
               const glm::vec3& end, float duration) {
    // The pointer is copied into both lambdas because they outlive this call. get and set must
    // name the same property in the same space, or the start value read would not match what is
    // written.
    Transform* p = &t;
    return Tweens::to<glm::vec3>([p, get] { return (p->*get)(); },
                                 [p, set](const glm::vec3& v) { (p->*set)(v); }, end, duration, targetOf(t));
}
// Does the job of v3's getter as a separate std::function, for jump, punch and shake, which take
// more than an end value.
std::function<glm::vec3()> getter(Transform& t, glm::vec3 (Transform::*get)() const) {
    Transform* p = &t;
    return [p, get] { return (p->*get)(); };
}
std::function<void(const glm::vec3&)> setter(Transform& t, void (Transform::*set)(const glm::vec3&)) {
    Transform* p = &t;
    return [p, set](const glm::vec3& v) { (p->*set)(v); };
}
} // namespace

TweenHandle ObjectTweens::move(Transform& t, const glm::vec3& end, float d) {
    return v3(t, &Transform::position, &Transform::setPosition, end, d);
}
TweenHandle ObjectTweens::localMove(Transform& t, const glm::vec3& end, float d) {
    return v3(t, &Transform::localPosition, &Transform::setLocalPosition, end, d);
}
TweenHandle ObjectTweens::scale(Transform& t, const glm::vec3& end, float d) {
    return v3(t, &Transform::localScale, &Transform::setLocalScale, end, d);
}

// The angles become an orientation first, so whole turns are lost: from 0, an end of 270 degrees
// about one axis turns 90 degrees the other way. Use localEuler to keep the long way.
TweenHandle ObjectTweens::rotate(Transform& t, const glm::vec3& endEuler, float d) {
    return rotateQuaternion(t, eulerToQuat(endEuler), d);
}

TweenHandle ObjectTweens::rotateQuaternion(Transform& t, const glm::quat& end, float d) {
    Transform* p = &t;
    return Tweens::to<glm::quat>([p] { return p->rotation(); },
                                 [p](const glm::quat& q) { p->setRotation(q); }, end, d, targetOf(t));
}

// Reads and writes relative to the parent, so a parent turning meanwhile carries the object along,
// unlike rotate, which holds to world space.
TweenHandle ObjectTweens::localRotate(Transform& t, const glm::vec3& endEuler, float d) {
    Transform* p = &t;
    return Tweens::to<glm::quat>([p] { return p->localRotation(); },
                                 [p](const glm::quat& q) { p->setLocalRotation(q); }, eulerToQuat(endEuler),
                                 d, targetOf(t));
}

// Blends each angle as a plain number, without quaternions: from 0 to 720 the value halfway is
// 360, giving two full turns.
TweenHandle ObjectTweens::localEuler(Transform& t, const glm::vec3& endEuler, float d) {
    return v3(t, &Transform::localEulerAngles, &Transform::setLocalEulerAngles, endEuler, d);
}

TweenHandle ObjectTweens::jump(Transform& t, const glm::vec3& end, float power, int n, float d) {
    return Tweens::jump(getter(t, &Transform::position), setter(t, &Transform::setPosition), end, power, n, d,
                        targetOf(t));
}
TweenHandle ObjectTweens::localJump(Transform& t, const glm::vec3& end, float power, int n, float d) {
    return Tweens::jump(getter(t, &Transform::localPosition), setter(t, &Transform::setLocalPosition), end,
                        power, n, d, targetOf(t));
}
// Start and end are the same for a punch; each step writes the start position plus an offset.
// Another writer of the local position is therefore overwritten while this runs.
TweenHandle ObjectTweens::punchPosition(Transform& t, const glm::vec3& punch, float d, int vibrato,
                                        float elasticity) {
    return Tweens::punch(getter(t, &Transform::localPosition), setter(t, &Transform::setLocalPosition), punch,
                         d, vibrato, elasticity, targetOf(t));
}
TweenHandle ObjectTweens::punchScale(Transform& t, const glm::vec3& punch, float d, int vibrato,
                                     float elasticity) {
    return Tweens::punch(getter(t, &Transform::localScale), setter(t, &Transform::setLocalScale), punch, d,
                         vibrato, elasticity, targetOf(t));
}
// Punches work on vec3 values, so the offset is added to the Euler angles axis by axis in degrees,
// not composed as a rotation.
TweenHandle ObjectTweens::punchRotation(Transform& t, const glm::vec3& punch, float d, int vibrato,
                                        float elasticity) {
    return Tweens::punch(getter(t, &Transform::localEulerAngles), setter(t, &Transform::setLocalEulerAngles),
                         punch, d, vibrato, elasticity, targetOf(t));
}
// As with a punch, offsets are added to the position read at the start, not to the previous step's
// result, so they don't accumulate.
TweenHandle ObjectTweens::shakePosition(Transform& t, const glm::vec3& s, float d, int vibrato,
                                        float randomness, bool fadeOut) {
    return Tweens::shake(getter(t, &Transform::localPosition), setter(t, &Transform::setLocalPosition), s, d,
                         vibrato, randomness, fadeOut, targetOf(t));
}
TweenHandle ObjectTweens::shakeScale(Transform& t, const glm::vec3& s, float d, int vibrato, float randomness,
                                     bool fadeOut) {
    return Tweens::shake(getter(t, &Transform::localScale), setter(t, &Transform::setLocalScale), s, d,
                         vibrato, randomness, fadeOut, targetOf(t));
}
TweenHandle ObjectTweens::shakeRotation(Transform& t, const glm::vec3& s, float d, int vibrato,
                                        float randomness, bool fadeOut) {
    return Tweens::shake(getter(t, &Transform::localEulerAngles), setter(t, &Transform::setLocalEulerAngles),
                         s, d, vibrato, randomness, fadeOut, targetOf(t));
}

TweenHandle ObjectTweens::color(MeshRenderer& r, const glm::vec4& end, float d) {
    MeshRenderer* p = &r;
    return Tweens::to<glm::vec4>([p] { return p->color(); }, [p](const glm::vec4& c) { p->setColor(c); }, end,
                                 d, targetOf(r));
}

// A float tween on one channel of a vec4 property.
TweenHandle ObjectTweens::fade(MeshRenderer& r, float endAlpha, float d) {
    MeshRenderer* p = &r;
    return Tweens::to<float>([p] { return p->color().a; },
                             [p](const float& a) {
                                 // The colour is read afresh on each step so that red, green and
                                 // blue changes made meanwhile survive; only alpha is replaced.
                                 glm::vec4 c = p->color();
                                 c.a = a;
                                 p->setColor(c);
                             },
                             endAlpha, d, targetOf(r));
}

// The owner serves only as the target here: no getter or setter is involved, and kill on the owner
// also cancels the pending call.
TweenHandle ObjectTweens::delayedCall(Component& owner, float seconds, std::function<void()> fn,
                                      bool realTime) {
    return Tweens::delayedCall(seconds, std::move(fn), realTime, targetOf(owner));
}

} // namespace engine
