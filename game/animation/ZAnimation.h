#pragma once
// The base of the tween animation components: settings, play modes and the loop logic. A subclass only
// builds the tween.

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/animation/AnimationPlayMode.h"
#include "game/animation/EaseNames.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace Zemra::Animations {

/// One tween on the own object, played once, back and forth for ever (_isPong) or on and on from where
/// it stopped (incremental), with a start wait and pauses between cycles. Each value is fixed, or drawn
/// from a range (x = minimum, y = maximum) when isRandomnessSupported. The kind of value the tween drives
/// (colour, rotation, vector) is the subclass's business: every kind shares one handle type here.
class ZAnimation : public engine::Component {
  public:
    // settings, as a designer fills them in
    glm::vec2 _to{1, 1};                 ///< random end point of the animation (from x to y)
    float to = 1;                        ///< fixed end point
    glm::vec2 _duration{0.5f, 0.5f};     ///< random duration of one pass, seconds
    float duration = 0.5f;               ///< fixed duration
    glm::vec2 _delayBetweenCycles{0, 0}; ///< random pause between cycles, seconds
    glm::vec2 _startDelay{0, 0};         ///< random wait before the first cycle, seconds
    float delayBetweenCycles = 0;        ///< fixed pause between cycles
    float startDelay = 0;                ///< fixed start wait
    bool _isPong = false;                ///< back and forth for ever
    bool _isRelative = false;            ///< the end value is an offset from the start
    bool _destroyOnFinish = false;       ///< a one-shot animation ends its object when it has finished
    engine::Ease _ease = engine::Ease::InOutSine;
    AnimationPlayMode _playMode = AnimationPlayMode::PlayOnStart;
    bool isRandomnessSupported = false; ///< draw from the ranges instead of using the fixed values
    bool isAdvancedInfoVisible = true;  ///< editor display state only

    // the values in use
    glm::vec2 To() const { return isRandomnessSupported ? _to : glm::vec2(to); }
    glm::vec2 Duration() const { return isRandomnessSupported ? _duration : glm::vec2(duration); }
    glm::vec2 StartDelay() const { return isRandomnessSupported ? _startDelay : glm::vec2(startDelay); }
    glm::vec2 DelayBetween() const {
        return isRandomnessSupported ? _delayBetweenCycles : glm::vec2(delayBetweenCycles);
    }
    /// @return the duration of one pass: drawn from Duration() on first use, then fixed (a negative draw
    /// is drawn again on the next use)
    float CalculatedDuration();

    // playing
    /// Build the tween if there is none and play it, directly or, with a start wait or pauses, through a
    /// loop routine (started anew).
    void Play();
    /// As Play, but from the beginning; forceInit builds a new tween first (the old one plays on).
    void Restart(bool forceInit);
    /// Stop: end the loop routine and pause the tween (building the tween first if there is none).
    void Stop();

    // run-time state, for readers
    const engine::TweenHandle& Tween() const { return _tween; }
    bool IsAlreadyAnimated() const { return _isAlreadyAnimated; }
    std::int32_t LoopCount() const { return _loopCount; }
    bool IsIncremental() const { return isIncremental; }

    // engine hooks
    void start() override;
    void onBecameVisible() override;
    bool wantsTicks() const override { return false; }

  protected:
    /// Build and return the new tween (it plays at once; the base sets its options).
    virtual engine::TweenHandle CreateAnimation() = 0;

    bool isIncremental = false; ///< repeat for ever, each loop going on from where the last ended

  private:
    void InitAnimation();
    /// Draws a start wait, then a pause: looped when they add up to more than 0.
    bool IsLoopedMode();
    void StartLoop();
    bool IsOneShot() const { return !isIncremental && !_isPong; }
    void KillOwnObject();
    engine::Routine PlayLooped();
    engine::Routine RestartLooped();

    bool _isAlreadyAnimated = false;
    engine::TweenHandle _tween;
    float _calculatedDuration = -1;
    engine::RoutineHandle _loopRoutine;
    std::int32_t _loopCount = 0;
};

} // namespace Zemra::Animations
