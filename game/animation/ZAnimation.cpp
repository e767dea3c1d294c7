/*
 * Builds a component's tween on first need and plays it, either directly or through a coroutine
 * when start or cycle delays are set. Subclasses supply the tween through CreateAnimation; this
 * code adds ease, loops and the finish action. At most one loop routine drives the tween at a
 * time, and it runs until stopped.
 */
#include "game/animation/ZAnimation.h"

#include "engine/core/SceneObject.h"
#include "game/health/HealthSugar.h"
#include "game/utilities/ZMath.h"

namespace Zemra::Animations {

using Utilities::ZMath;

float ZAnimation::CalculatedDuration() {
    // A negative value means not drawn yet. The first draw is kept, so later cycles wait for the
    // same length.
    if (_calculatedDuration < 0) _calculatedDuration = ZMath::RandomFloat(Duration());
    return _calculatedDuration;
}

void ZAnimation::InitAnimation() {
    _tween = CreateAnimation();
    _tween.setRelative(_isRelative).setEase(_ease);
    // The order decides: incremental beats pong, and both loop without end, so the finish action
    // is attached only when neither is set.
    if (isIncremental) {
        _tween.setLoops(-1, engine::LoopType::Incremental);
    } else if (_isPong) {
        _tween.setLoops(-1, engine::LoopType::Yoyo);
    } else if (_destroyOnFinish) {
        // When the pass has been played (after any start wait), not a duration after building.
        engine::Ref<ZAnimation> self(this);
        _tween.onComplete([self] {
            if (ZAnimation* a = self.get()) a->KillOwnObject();
        });
    }
    // Kept after it completes, so that playing a finished animation again shows it again.
    _tween.setAutoKill(false);
}

bool ZAnimation::IsLoopedMode() {
    // These draws only test for a delay; the routines draw their own. A start delay alone is
    // enough to choose the routine.
    const float wait = ZMath::RandomFloat(StartDelay());
    const float pause = ZMath::RandomFloat(DelayBetween());
    return wait + pause > 0;
}

void ZAnimation::StartLoop() {
    // Two routines left running would pause and restart the same tween against each other.
    if (_loopRoutine) stopRoutine(_loopRoutine);
    _loopRoutine = startRoutine(isIncremental ? PlayLooped() : RestartLooped());
}

void ZAnimation::Play() {
    if (!_tween.isActive()) InitAnimation();
    if (IsLoopedMode())
        StartLoop();
    else
        _tween.play();
}

void ZAnimation::Restart(bool forceInit) {
    if (!_tween.isActive() || forceInit) InitAnimation();
    if (IsLoopedMode())
        StartLoop();
    else
        _tween.restart();
}

void ZAnimation::Stop() {
    // Stopping before the first play still builds the tween, so there is one to pause.
    if (!_tween.isActive()) InitAnimation();
    if (_loopRoutine) stopRoutine(_loopRoutine);
    _loopRoutine = {};
    _tween.pause();
}

void ZAnimation::KillOwnObject() {
    Utilities::HealthSugar::KillSelf(gameObject(), 0, false);
}

engine::Routine ZAnimation::RestartLooped() {
    // Holds the tween still during the start delay.
    _tween.pause();
    co_await engine::WaitSeconds{ZMath::RandomFloat(StartDelay())};
    for (bool first = true;; first = false) {
        _tween.restart();
        // A pong cycle is there and back: a duration of 0.5 waits 1 second.
        co_await engine::WaitSeconds{CalculatedDuration() * (_isPong ? 2.0f : 1.0f)};
        // The pass has had its time; the pause below may stop it a hair before its own end.
        if (first && _destroyOnFinish && IsOneShot()) KillOwnObject();
        _tween.pause();
        co_await engine::WaitSeconds{ZMath::RandomFloat(DelayBetween())};
    }
}

engine::Routine ZAnimation::PlayLooped() {
    _loopCount = 0;
    co_await engine::WaitSeconds{ZMath::RandomFloat(StartDelay())};
    for (;;) {
        // Only the first cycle rewinds. Later ones resume from the pause, so the incremental steps
        // add up instead of starting over.
        if (_loopCount == 0)
            _tween.restart();
        else
            _tween.play();
        co_await engine::WaitSeconds{CalculatedDuration() * (_isPong ? 2.0f : 1.0f)};
        _tween.pause();
        co_await engine::WaitSeconds{ZMath::RandomFloat(DelayBetween())};
        ++_loopCount;
    }
}

void ZAnimation::start() {
    if (_playMode == AnimationPlayMode::PlayOnStart) Play();
}

void ZAnimation::onBecameVisible() {
    // The flag limits this to the first time the object is seen; coming back into view does not
    // replay it.
    if (_isAlreadyAnimated || _playMode != AnimationPlayMode::PlayOnVisible) return;
    Play();
    _isAlreadyAnimated = true;
}

} // namespace Zemra::Animations
