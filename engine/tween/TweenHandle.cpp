/*
 * Resolves a handle to its pooled record and applies queries, options and playback to it. The
 * lookup is repeated on every call, since the tween may have been discarded in between; a null
 * record turns the call into a no-op or a zero result. Simple options are written straight into
 * the record, while from() and the playback controls go to the system that owns it.
 */
#include "TweenHandle.h"

#include "TweenRecord.h"
#include "TweenSystem.h"

#include <algorithm>

namespace engine {

using namespace tween_detail;

Record* TweenHandle::record() const {
    return system_ ? system_->find(index_, serial_) : nullptr;
}

// state

bool TweenHandle::isActive() const {
    return record() != nullptr;
}

bool TweenHandle::isPlaying() const {
    const Record* r = record();
    return r && !r->has(Paused) && !r->has(Completed);
}

float TweenHandle::elapsed() const {
    const Record* r = record();
    if (!r) return 0.0f;
    // A delayed call has no cycles, so the time waited is derived from the delay: 2 set and 0.5
    // left gives 1.5. The clamp keeps an overshot wait from reading as more than the delay.
    if (r->kind == Kind::Call) return static_cast<float>(r->delay - std::max(0.0, r->delayLeft));
    if (r->duration <= 0.0f) return 0.0f;
    // With a duration of 2, cycle 3 and cycleTime 0.5 this gives 6.5. The sum is made in double
    // and narrowed only at the end.
    return static_cast<float>(static_cast<double>(r->cycle) * r->duration + r->cycleTime);
}

float TweenHandle::duration() const {
    const Record* r = record();
    return r ? r->duration : 0.0f;
}

bool TweenHandle::isNested() const {
    const Record* r = record();
    return r && r->has(Nested);
}

// options

TweenHandle& TweenHandle::setEase(Ease curve) {
    if (Record* r = record()) r->ease = curve;
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (Record* r = record()) {
        r->delay = seconds > 0.0f ? seconds : 0.0f;
        // Once started, the wait is over and only the stored delay changes.
        if (!r->has(Started)) r->delayLeft = r->delay;
        // The delay of a call is its whole length, so duration() has to follow it.
        if (r->kind == Kind::Call) r->duration = r->delay;
    }
    return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
    Record* r = record();
    if (!r || r->kind == Kind::Call) return *this;
    // Any negative count becomes -1, the one value for endless, and 0 becomes 1.
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::setRelative(bool relative) {
    Record* r = record();
    // The flag is accepted only before the start, because the end value is worked out when the
    // start is read.
    if (r && r->kind == Kind::Value && !r->has(Started)) r->set(Relative, relative);
    return *this;
}

TweenHandle& TweenHandle::from(float value, bool relative) {
    if (Record* r = record()) system_->fromRecord(*r, value, relative);
    return *this;
}

TweenHandle& TweenHandle::from(const glm::vec2& value, bool relative) {
    if (Record* r = record()) system_->fromRecord(*r, value, relative);
    return *this;
}

TweenHandle& TweenHandle::from(const glm::vec3& value, bool relative) {
    if (Record* r = record()) system_->fromRecord(*r, value, relative);
    return *this;
}

TweenHandle& TweenHandle::from(const glm::vec4& value, bool relative) {
    if (Record* r = record()) system_->fromRecord(*r, value, relative);
    return *this;
}

TweenHandle& TweenHandle::from(const glm::quat& value, bool relative) {
    if (Record* r = record()) system_->fromRecord(*r, value, relative);
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    Record* r = record();
    // A delayed call keeps its own function in this field, so storing here would replace the very
    // thing it is meant to run.
    if (r && r->kind != Kind::Call) r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> callback) {
    Record* r = record();
    if (r && r->kind != Kind::Call) r->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::setUnscaled(bool realTime) {
    if (Record* r = record()) r->set(Unscaled, realTime);
    return *this;
}

TweenHandle& TweenHandle::setAutoKill(bool autoKill) {
    if (Record* r = record()) r->set(AutoKill, autoKill);
    return *this;
}

// playback

TweenHandle& TweenHandle::pause() {
    if (Record* r = record()) system_->pauseRecord(*r);
    return *this;
}

TweenHandle& TweenHandle::play() {
    if (Record* r = record()) system_->playRecord(*r);
    return *this;
}

TweenHandle& TweenHandle::restart() {
    if (Record* r = record()) system_->restartRecord(*r);
    return *this;
}

void TweenHandle::kill(bool complete) {
    if (Record* r = record()) system_->killRecord(*r, complete);
}

} // namespace engine
