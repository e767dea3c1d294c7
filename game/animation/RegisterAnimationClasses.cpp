/*
 * Describes the animation, motion and lifetime components and the feedback settings to the class
 * registry by name, with the fields and operations that can be reached through it. The tween
 * animations share the fields and the Play, Restart and Stop operations declared on ZAnimation and
 * add just what is their own. Restart goes through a lambda because the method takes a flag; it
 * passes false, so a tween that is still active is reused instead of rebuilt.
 */
#include "game/animation/RegisterAnimationClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "game/animation/CycledMover.h"
#include "game/animation/FadeAnimation.h"
#include "game/animation/FadeoutLifetimer.h"
#include "game/animation/MovementAnimation.h"
#include "game/animation/RotateAnimation.h"
#include "game/animation/Rotator.h"
#include "game/animation/ScaleAnimation.h"
#include "game/animation/TweenSettings.h"

namespace Zemra::Animations {

void RegisterAnimationClasses() {
    using engine::ClassBuilder;

    // tween animation components
    ClassBuilder<ZAnimation>("ZAnimation", true)
        .field("_to", &ZAnimation::_to)
        .field("to", &ZAnimation::to)
        .field("_duration", &ZAnimation::_duration)
        .field("duration", &ZAnimation::duration)
        .field("_delayBetweenCycles", &ZAnimation::_delayBetweenCycles)
        .field("_startDelay", &ZAnimation::_startDelay)
        .field("delayBetweenCycles", &ZAnimation::delayBetweenCycles)
        .field("startDelay", &ZAnimation::startDelay)
        .field("_isPong", &ZAnimation::_isPong)
        .field("_isRelative", &ZAnimation::_isRelative)
        .field("_destroyOnFinish", &ZAnimation::_destroyOnFinish)
        .field("_ease", &ZAnimation::_ease)
        .field("_playMode", &ZAnimation::_playMode)
        .field("isRandomnessSupported", &ZAnimation::isRandomnessSupported)
        .field("isAdvancedInfoVisible", &ZAnimation::isAdvancedInfoVisible)
        .operation("Play", &ZAnimation::Play)
        .operation("Restart", [](ZAnimation& a) { a.Restart(false); })
        .operation("Stop", &ZAnimation::Stop);
    // Naming the base lets a lookup by "ZAnimation" take in this class, which
    // TweenSugar::RestartTween relies on. Without it, only the class's own name would match.
    ClassBuilder<FadeAnimation>("FadeAnimation").base("ZAnimation");
    // The end-point mode flag is private and has no field here, so ToggleMode is the way to change
    // it through the registry. _endPoint can be set in either mode but is used in end-point mode.
    ClassBuilder<MovementAnimation>("MovementAnimation")
        .base("ZAnimation")
        .field("_axis", &MovementAnimation::_axis)
        .field("_isFrom", &MovementAnimation::_isFrom)
        .field("_endPoint", &MovementAnimation::_endPoint)
        .operation("ToggleMode", &MovementAnimation::ToggleMode);
    // _isIncremental is the setting to expose: awake copies it over the inherited isIncremental,
    // so a value put there earlier would be lost.
    ClassBuilder<RotateAnimation>("RotateAnimation")
        .base("ZAnimation")
        .field("_axis", &RotateAnimation::_axis)
        .field("_isIncremental", &RotateAnimation::_isIncremental);
    // Nothing of its own to add, since the scale is driven by the inherited settings alone.
    ClassBuilder<ScaleAnimation>("ScaleAnimation").base("ZAnimation");

    // motion and lifetime
    ClassBuilder<Common::Rotator>("Rotator")
        .field("_speed", &Common::Rotator::_speed)
        .field("speed", &Common::Rotator::speed)
        .field("_randomizeSign", &Common::Rotator::_randomizeSign)
        .field("_axis", &Common::Rotator::_axis)
        .field("_updateType", &Common::Rotator::_updateType)
        .field("_useRigidbody", &Common::Rotator::_useRigidbody)
        .field("speedFactor", &Common::Rotator::speedFactor)
        .field("isRandom", &Common::Rotator::isRandom)
        .operation("RecalculateSpeed", &Common::Rotator::RecalculateSpeed);
    // No base is named, so a registry lookup by "ZAnimation" does not take in this class.
    ClassBuilder<CycledMover>("CycledMover")
        .field("_preDelay", &CycledMover::_preDelay)
        .field("_restTime", &CycledMover::_restTime)
        .field("_appearTime", &CycledMover::_appearTime)
        .field("_amplitude", &CycledMover::_amplitude)
        .field("_ease", &CycledMover::_ease)
        .field("_target", &CycledMover::_target);
    // Just the range is registered; the drawn lifetime is worked out again at each enable that has
    // a non-zero range.
    ClassBuilder<Common::Lifetimer>("Lifetimer").field("lifetime", &Common::Lifetimer::lifetime);
    // The fade takes what is left of the drawn lifetime: with 3 seconds drawn and startFadeoutTime
    // at 2, it lasts 1 second.
    ClassBuilder<Common::FadeoutLifetimer>("FadeoutLifetimer")
        .base("Lifetimer")
        .field("startFadeoutTime", &Common::FadeoutLifetimer::startFadeoutTime);

    // settings
    engine::SettingsBuilder<TweenSettings>("TweenSettings")
        .field("UIPunch", &TweenSettings::UIPunch)
        .field("GameplayPunch", &TweenSettings::GameplayPunch)
        .field("UIShake", &TweenSettings::UIShake)
        .field("GameplayShake", &TweenSettings::GameplayShake);
}

} // namespace Zemra::Animations
