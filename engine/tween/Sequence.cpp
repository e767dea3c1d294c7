/*
 * Turns the fluent calls of a sequence into work for the tween system. A building call looks its
 * record up afresh, does nothing when there is no live sequence behind the handle, and otherwise
 * lets the system edit the timeline, whose exceptions pass straight to the caller. Options and
 * playback go to the wrapped handle, which makes its own stale check.
 */
#include "Sequence.h"

#include "TweenRecord.h"
#include "TweenSystem.h"

namespace engine {

using namespace tween_detail;

namespace {
// Also null for a live record of another kind, so the builders never hand over a payload that
// holds no SequenceData.
Record* sequenceRecord(Record* r) {
    return r && r->kind == Kind::Sequence ? r : nullptr;
}
} // namespace

Sequence& Sequence::append(const TweenHandle& tween) {
    // The 0.0 is not used for Append; the start comes from the timeline's cursor.
    if (Record* r = sequenceRecord(handle_.record()))
        handle_.system_->addToSequence(*r, TweenSystem::Placement::Append, 0.0, tween);
    return *this;
}

Sequence& Sequence::join(const TweenHandle& tween) {
    if (Record* r = sequenceRecord(handle_.record()))
        handle_.system_->addToSequence(*r, TweenSystem::Placement::Join, 0.0, tween);
    return *this;
}

Sequence& Sequence::insert(float time, const TweenHandle& tween) {
    // A NaN time fails the comparison too and becomes 0.
    if (Record* r = sequenceRecord(handle_.record()))
        handle_.system_->addToSequence(*r, TweenSystem::Placement::Insert, time > 0.0f ? time : 0.0f, tween);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (Record* r = sequenceRecord(handle_.record())) handle_.system_->addInterval(*r, seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (Record* r = sequenceRecord(handle_.record()))
        handle_.system_->addCallback(*r, true, 0.0, std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(float time, std::function<void()> callback) {
    // The time is passed on as given; addCallback raises a negative one to 0.
    if (Record* r = sequenceRecord(handle_.record()))
        handle_.system_->addCallback(*r, false, time, std::move(callback));
    return *this;
}

Sequence& Sequence::setDelay(float seconds) {
    handle_.setDelay(seconds);
    return *this;
}

Sequence& Sequence::setLoops(int count, LoopType type) {
    handle_.setLoops(count, type);
    return *this;
}

Sequence& Sequence::onComplete(std::function<void()> callback) {
    handle_.onComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::onUpdate(std::function<void()> callback) {
    handle_.onUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::setUnscaled(bool realTime) {
    handle_.setUnscaled(realTime);
    return *this;
}

Sequence& Sequence::setAutoKill(bool autoKill) {
    handle_.setAutoKill(autoKill);
    return *this;
}

Sequence& Sequence::pause() {
    handle_.pause();
    return *this;
}

Sequence& Sequence::play() {
    handle_.play();
    return *this;
}

Sequence& Sequence::restart() {
    handle_.restart();
    return *this;
}

void Sequence::kill(bool complete) {
    handle_.kill(complete);
}

} // namespace engine
