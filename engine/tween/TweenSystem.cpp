/*
 * Runs pooled records of tweens, sequences and delayed calls from creation to release. The
 * creating methods take a record from acquire, fill it and return a handle made of index and
 * serial; update then passes active records to step, which handles delay and clock, writes values
 * and runs callbacks. User code called on the way may kill, restart or create records, so such
 * calls hold a Busy, discard only invalidates a record, and flush releases it once the outermost
 * Busy ends. After user code has run, the methods compare the serial, and in stepValue also the
 * stamp, before going on with a record.
 */
#include "TweenSystem.h"

#include "TweenRecord.h"
#include "TweenShapes.h"
#include "TweenValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

using namespace tween_detail;

namespace {

// Also turns NaN into 0, since the comparison is then false.
float nonNegative(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f;
}

/// Advance the clock of a plain tween. @return true when its last cycle ended
bool advanceClock(Record& r, double dt) {
    const double d = r.duration;
    if (d <= 0.0) {
        if (r.loops >= 0) {
            r.cycle = r.loops - 1;
            return true;
        }
        // Endless zero-length cycles: one per step. cycleTime only marks that cycle 0 was shown.
        if (r.cycleTime > 0.0) ++r.cycle;
        r.cycleTime = 1.0;
        return false;
    }
    r.cycleTime += dt;
    if (r.cycleTime < d) return false;
    // A long step can pass the end of a cycle: with d = 0.5, cycleTime 0.4 and dt 0.3 the clock
    // reaches 0.7, so k is 1, cycle goes up by one and about 0.2 s carries over.
    const double k = std::floor(r.cycleTime / d);
    // Compared as doubles before any cast, because killRecord steps with an infinite dt. It makes
    // loops non-negative first, so infinity ends here and does not reach the integer conversion
    // below.
    if (r.loops >= 0 && static_cast<double>(r.cycle) + k >= static_cast<double>(r.loops)) {
        r.cycle = r.loops - 1;
        r.cycleTime = d;
        return true;
    }
    r.cycle += static_cast<std::int64_t>(k);
    r.cycleTime = std::max(0.0, r.cycleTime - k * d);
    return false;
}

template <class T> Track<T>* trackOf(Record& r) {
    // Tweens of glm::vec3 are stored as Vec3Track, which adds the shape, so the lookup has to ask
    // the variant for that type.
    if constexpr (std::is_same_v<T, glm::vec3>)
        return std::get_if<Vec3Track>(&r.payload);
    else
        return std::get_if<Track<T>>(&r.payload);
}

} // namespace

/// Marks a call that may run user code: records discarded meanwhile are released, and records created
/// meanwhile join the update list, when the outermost such call returns.
class TweenSystem::Busy {
  public:
    explicit Busy(TweenSystem& system) : system_(system) { ++system_.busy_; }
    ~Busy() {
        if (--system_.busy_ == 0) system_.flush();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    TweenSystem& system_;
};

TweenSystem::TweenSystem() = default;

// Clearing here destroys the user functions while the pool and the lists they may reach still
// exist.
TweenSystem::~TweenSystem() {
    clear();
}

TweenSystem& TweenSystem::instance() {
    static TweenSystem system;
    return system;
}

// pool

TweenHandle TweenSystem::handleOf(const Record& r) {
    return TweenHandle(this, r.self, r.serial);
}

// Chunks are held by pointer, so a Record reference stays valid when chunks_ grows during a
// callback.
Record& TweenSystem::at(std::uint32_t index) const {
    return chunks_[index / kChunkSize]->slots[index % kChunkSize];
}

Record* TweenSystem::find(std::uint32_t index, std::uint64_t serial) const {
    // Serial 0 marks a discarded record and must not match. The range check covers old handles
    // whose chunk went with discardPools; nextSerial_ is not reset there, so a regrown pool cannot
    // match them either.
    if (serial == 0 || index / kChunkSize >= chunks_.size()) return nullptr;
    Record& r = at(index);
    return r.serial == serial ? &r : nullptr;
}

void TweenSystem::addChunk() {
    chunks_.push_back(std::make_unique<Chunk>());
    const std::size_t total = chunks_.size() * kChunkSize;
    // Everything that lists records is sized for the whole pool, so steady frames never grow a vector.
    free_.reserve(total);
    active_.reserve(total);
    pending_.reserve(total);
    graveyard_.reserve(total);
    const auto base = static_cast<std::uint32_t>(total - kChunkSize);
    for (std::uint32_t i = kChunkSize; i-- > 0;)
        free_.push_back(base + i);
}

Record& TweenSystem::acquire(TweenTarget&& target) {
    if (free_.empty()) addChunk();
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Record& r = at(index);
    // A fresh serial invalidates handles and list entries left from the slot's earlier use.
    r.serial = nextSerial_++;
    r.self = index;
    r.stamp = 0;
    r.kind = Kind::Value;
    r.loopType = LoopType::Restart;
    r.ease = Ease::OutQuad;
    r.flags = AutoKill;
    r.loops = 1;
    r.duration = 0.0f;
    r.delay = 0.0f;
    r.delayLeft = 0.0;
    r.cycleTime = 0.0;
    r.cycle = 0;
    r.seqPos = -1.0;
    r.target = target.id;
    r.alive = std::move(target.alive);
    ++live_;
    const Entry entry{index, r.serial};
    if (busy_ > 0) {
        pending_.push_back(entry);
    } else {
        // Entries of discarded records linger until update compacts the list. Dropping them when
        // it is full makes room, since live entries cannot outnumber the reserved pool size.
        if (active_.size() == active_.capacity())
            std::erase_if(active_, [this](const Entry& e) { return find(e.index, e.serial) == nullptr; });
        active_.push_back(entry);
    }
    return r;
}

// Invalidates the record at once but leaves its functions and payload in place, as one of them may
// be the code now running. With no outer Busy, the local one releases the record on return. A
// sequence takes its children along.
void TweenSystem::discard(Record& r) {
    if (r.serial == 0) return;
    Busy busy(*this);
    r.serial = 0;
    --live_;
    graveyard_.push_back(r.self);
    if (r.kind == Kind::Sequence)
        for (const SequenceItem& item : std::get<SequenceData>(r.payload).items)
            if (Record* child = find(item.index, item.serial)) discard(*child);
}

void TweenSystem::flush() {
    // Held above zero so that a Busy ending inside a destructor does not start a second flush over
    // the same lists.
    ++busy_;
    // Index loops: releasing runs destructors of user functions, which may discard or create more.
    for (std::size_t i = 0; i < graveyard_.size(); ++i)
        release(graveyard_[i]);
    graveyard_.clear();
    if (active_.size() + pending_.size() > active_.capacity())
        std::erase_if(active_, [this](const Entry& e) { return find(e.index, e.serial) == nullptr; });
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Entry e = pending_[i];
        // Records placed in a sequence meanwhile are left out, since the sequence steps them.
        if (const Record* r = find(e.index, e.serial); r && !r->has(Nested)) active_.push_back(e);
    }
    pending_.clear();
    --busy_;
    // A record created after clear() keeps live_ above zero, and then the pools stay. The request
    // is dropped either way.
    if (clearRequested_ && live_ == 0 && busy_ == 0) discardPools();
    clearRequested_ = false;
}

void TweenSystem::release(std::uint32_t index) {
    Record& r = at(index);
    r.alive = nullptr;
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    r.payload.emplace<std::monostate>();
    r.target = nullptr;
    r.flags = 0;
    // Comes last, so that a destructor run above cannot acquire this slot while it is still being
    // emptied.
    free_.push_back(index);
}

// Swapping with temporaries gives the capacity back, which clear() on a vector would not do.
void TweenSystem::discardPools() {
    std::vector<std::unique_ptr<Chunk>>().swap(chunks_);
    std::vector<std::uint32_t>().swap(free_);
    std::vector<Entry>().swap(active_);
    std::vector<Entry>().swap(pending_);
    std::vector<std::uint32_t>().swap(graveyard_);
}

// creating

template <TweenValue T>
TweenHandle TweenSystem::to(std::type_identity_t<std::function<T()>> getter,
                            std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
                            float duration, TweenTarget target) {
    if (!getter || !setter) throw std::invalid_argument("A tween needs a getter and a setter");
    if constexpr (std::is_same_v<T, glm::vec3>) {
        return makeVec3(std::move(getter), std::move(setter), end, duration, std::move(target));
    } else {
        Record& r = acquire(std::move(target));
        r.duration = nonNegative(duration);
        auto& track = r.payload.emplace<Track<T>>();
        track.get = std::move(getter);
        track.set = std::move(setter);
        track.given = end;
        return handleOf(r);
    }
}

// The template body is visible only in this source, so other sources link against these five
// instantiations.
template TweenHandle TweenSystem::to<float>(std::function<float()>, std::function<void(const float&)>,
                                            const float&, float, TweenTarget);
template TweenHandle TweenSystem::to<glm::vec2>(std::function<glm::vec2()>,
                                                std::function<void(const glm::vec2&)>, const glm::vec2&,
                                                float, TweenTarget);
template TweenHandle TweenSystem::to<glm::vec3>(std::function<glm::vec3()>,
                                                std::function<void(const glm::vec3&)>, const glm::vec3&,
                                                float, TweenTarget);
template TweenHandle TweenSystem::to<glm::vec4>(std::function<glm::vec4()>,
                                                std::function<void(const glm::vec4&)>, const glm::vec4&,
                                                float, TweenTarget);
template TweenHandle TweenSystem::to<glm::quat>(std::function<glm::quat()>,
                                                std::function<void(const glm::quat&)>, const glm::quat&,
                                                float, TweenTarget);

TweenHandle TweenSystem::makeVec3(std::function<glm::vec3()>&& getter,
                                  std::function<void(const glm::vec3&)>&& setter, const glm::vec3& given,
                                  float duration, TweenTarget&& target) {
    if (!getter || !setter) throw std::invalid_argument("A tween needs a getter and a setter");
    Record& r = acquire(std::move(target));
    r.duration = nonNegative(duration);
    auto& track = r.payload.emplace<Vec3Track>();
    track.get = std::move(getter);
    track.set = std::move(setter);
    track.given = given;
    return handleOf(r);
}

TweenHandle TweenSystem::jump(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                              const glm::vec3& end, float power, int numJumps, float duration,
                              TweenTarget target) {
    TweenHandle h = makeVec3(std::move(getter), std::move(setter), end, duration, std::move(target));
    ShapeParams& s = std::get<Vec3Track>(at(h.index_).payload).shape;
    s.shape = Shape::Jump;
    s.power = power;
    s.count = std::max(1, numJumps);
    return h;
}

// For punches and shakes, given carries the punch or strength vector rather than an end value, and
// fromRecord refuses both shapes.
TweenHandle TweenSystem::punch(std::function<glm::vec3()> getter,
                               std::function<void(const glm::vec3&)> setter, const glm::vec3& punch,
                               float duration, int vibrato, float elasticity, TweenTarget target) {
    TweenHandle h = makeVec3(std::move(getter), std::move(setter), punch, duration, std::move(target));
    ShapeParams& s = std::get<Vec3Track>(at(h.index_).payload).shape;
    s.shape = Shape::Punch;
    s.count = std::max(1, vibrato);
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return h;
}

TweenHandle TweenSystem::shake(std::function<glm::vec3()> getter,
                               std::function<void(const glm::vec3&)> setter, const glm::vec3& strength,
                               float duration, int vibrato, float randomness, bool fadeOut,
                               TweenTarget target) {
    TweenHandle h = makeVec3(std::move(getter), std::move(setter), strength, duration, std::move(target));
    ShapeParams& s = std::get<Vec3Track>(at(h.index_).payload).shape;
    s.shape = Shape::Shake;
    s.count = std::max(1, vibrato);
    // shakePoints applies the same floor of 1 to vibrato, so count matches points.size() - 2.
    s.points = shakePoints(strength, vibrato, randomness, fadeOut);
    return h;
}

Sequence TweenSystem::sequence(TweenTarget target) {
    Record& r = acquire(std::move(target));
    r.kind = Kind::Sequence;
    r.payload.emplace<SequenceData>();
    return Sequence(handleOf(r));
}

TweenHandle TweenSystem::delayedCall(float seconds, std::function<void()> function, bool realTime,
                                     TweenTarget target) {
    if (!function) throw std::invalid_argument("A delayed call needs a function");
    Record& r = acquire(std::move(target));
    r.kind = Kind::Call;
    r.delay = nonNegative(seconds);
    r.delayLeft = r.delay;
    r.duration = r.delay;
    // The function sits in the onComplete slot, from which step or killRecord moves it out.
    r.onComplete = std::move(function);
    r.set(Unscaled, realTime);
    // Made in a frame before its update: the frame's time has already passed, so the wait starts with
    // the next update (a call of 0.1 s made in frame n fires in frame n + 6, like an invocation).
    r.set(Waiting, frameOpen_ && !updating_);
    return handleOf(r);
}

// frame

void TweenSystem::update(float scaledDt, float unscaledDt) {
    if (updating_) throw std::logic_error("TweenSystem::update was called from inside a tween callback");
    Busy busy(*this);
    updating_ = true;
    // Negative and NaN frame times become 0, so clocks do not run backwards.
    const double scaled = std::max(0.0f, scaledDt);
    const double unscaled = std::max(0.0f, unscaledDt);
    // New records wait in pending_ and discarded ones stay in memory until ~Busy, so this list and the
    // records it names hold still while callbacks run.
    const std::size_t count = active_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = active_[i];
        Record& r = at(e.index);
        // An entry skipped here is not copied down, which removes it from the list. kept never
        // exceeds i, so compacting in place preserves creation order.
        if (r.serial != e.serial || r.has(Nested)) continue;
        step(r, r.has(Unscaled) ? unscaled : scaled);
        if (r.serial == e.serial && !r.has(Nested)) active_[kept++] = e;
    }
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(kept), active_.end());
    updating_ = false;
    frameOpen_ = false;
}

void TweenSystem::step(Record& r, double dt) {
    const std::uint64_t serial = r.serial;
    try {
        // Paused and kept-completed records of a gone target are freed now too, not left for a clear.
        if (r.alive && !r.alive()) {
            discard(r);
            return;
        }
        // The alive predicate is user code too and may have killed or paused this record.
        if (r.serial != serial || r.has(Paused) || r.has(Completed)) return;
        if (r.has(Waiting)) {
            r.set(Waiting, false);
            return;
        }
        if (r.delayLeft > 0.0) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0.0) return;
            // Time left over from the delay goes into the tween: with 0.1 s to wait and a dt of
            // 0.25, about 0.15 s is passed on.
            dt = -r.delayLeft;
            r.delayLeft = 0.0;
        }
        switch (r.kind) {
        case Kind::Call: {
            // Moved out and discarded before it runs, so inside the function the call already
            // counts as gone, and a throw cannot make it fire again.
            std::function<void()> function = std::move(r.onComplete);
            r.onComplete = nullptr;
            discard(r);
            function();
            break;
        }
        case Kind::Value:
            stepValue(r, dt);
            break;
        case Kind::Sequence:
            stepSequence(r, dt);
            break;
        }
    } catch (...) {
        // A getter, setter, predicate or update callback that throws would throw every frame: drop it.
        logFailure(kindName(r.kind), std::current_exception());
        if (r.serial == serial) discard(r);
    }
}

void TweenSystem::stepValue(Record& r, double dt) {
    const std::uint64_t serial = r.serial;
    if (!r.has(Started)) {
        readStart(r);
        if (r.serial != serial) return;
        r.set(Started);
    }
    const std::uint32_t stamp = r.stamp;
    // The setter and the update callback may kill or restart this tween. After a restart the
    // serial is the same but the stamp is not, and using the old finished value would complete a
    // tween that is back at its start.
    auto changed = [&] { return r.serial != serial || r.stamp != stamp; };
    const bool finished = advanceClock(r, dt);
    writeAt(r, r.cycle, progress(r));
    if (changed()) return;
    callUpdate(r);
    if (changed()) return;
    if (finished) complete(r);
}

void TweenSystem::complete(Record& r) {
    if (r.has(AutoKill)) {
        std::function<void()> callback = std::move(r.onComplete);
        r.onComplete = nullptr;
        discard(r);
        if (callback) guarded("completion", callback);
    } else {
        // Set before the callback, so a restart from inside it clears the flag and is not undone
        // afterwards.
        r.set(Completed);
        ++r.stamp;
        callKeptComplete(r);
    }
}

void TweenSystem::callUpdate(Record& r) {
    if (!r.onUpdate) return;
    // Run a moved-out copy: the callback may replace itself or discard its tween. Moving a
    // std::function never allocates.
    std::function<void()> callback = std::move(r.onUpdate);
    r.onUpdate = nullptr;
    const std::uint64_t serial = r.serial;
    callback();
    // Put back only when the callback neither killed its tween nor installed a replacement. If it
    // throws, this line is not reached, and the catch in step or killRecord drops the tween.
    if (r.serial == serial && !r.onUpdate) r.onUpdate = std::move(callback);
}

void TweenSystem::callKeptComplete(Record& r) {
    if (!r.onComplete) return;
    std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    const std::uint64_t serial = r.serial;
    guarded("completion", callback);
    if (r.serial == serial && !r.onComplete) r.onComplete = std::move(callback);
}

// controls

void TweenSystem::pauseRecord(Record& r) {
    if (!r.has(Nested)) r.set(Paused);
}

void TweenSystem::playRecord(Record& r) {
    if (r.has(Nested)) return;
    if (r.has(Completed))
        restartRecord(r);
    else
        r.set(Paused, false);
}

void TweenSystem::restartRecord(Record& r) {
    if (r.has(Nested)) return;
    Busy busy(*this);
    const std::uint64_t serial = r.serial;
    // Tells a stepValue further up the call stack to stop working from its old state.
    ++r.stamp;
    r.set(Paused, false);
    r.set(Completed, false);
    r.delayLeft = r.delay;
    r.cycle = 0;
    r.cycleTime = 0.0;
    try {
        if (r.alive && !r.alive()) {
            discard(r);
            return;
        }
        // Before its first step a tween has no progress to undo, so resetting the clock is enough.
        if (r.kind == Kind::Value && r.has(Started)) {
            restoreTrack(r);
            writeAt(r, 0, 0.0f);
        } else if (r.kind == Kind::Sequence) {
            std::get<SequenceData>(r.payload).edge = true;
            rewindChildren(r);
        }
    } catch (...) {
        logFailure(kindName(r.kind), std::current_exception());
        if (r.serial == serial) discard(r);
    }
}

void TweenSystem::killRecord(Record& r, bool complete) {
    // A nested tween is left to its sequence. Finishing turns away a second kill made from a
    // callback of the finishing step below.
    if (r.has(Nested) || r.has(Finishing)) return;
    Busy busy(*this);
    if (!complete || r.has(Completed)) {
        discard(r);
        return;
    }
    const std::uint64_t serial = r.serial;
    try {
        if (r.alive && !r.alive()) {
            discard(r);
            return;
        }
        if (r.serial != serial) return;
        if (r.kind == Kind::Call || r.has(Stepping)) {
            // A call completes by running; a sequence killed from its own callback completes in place.
            std::function<void()> callback = std::move(r.onComplete);
            r.onComplete = nullptr;
            discard(r);
            if (callback) callback();
            return;
        }
        // Finish through the normal step: endless loops end with the current cycle.
        r.set(Finishing);
        // With cycle 4 of an endless tween running, loops becomes 5, so the infinite step ends at
        // cycle 4 and goes no further. The minimum keeps the cast in range.
        if (r.loops < 0) r.loops = static_cast<int>(std::min<std::int64_t>(r.cycle + 1, INT_MAX));
        // Overrides a tween meant to be kept, so complete() discards it instead of only marking
        // it.
        r.set(AutoKill);
        r.delayLeft = 0.0;
        const double rest = std::numeric_limits<double>::infinity();
        if (r.kind == Kind::Value)
            stepValue(r, rest);
        else
            stepSequence(r, rest);
        if (r.serial == serial) discard(r); // interrupted by a restart inside a callback
    } catch (...) {
        logFailure(kindName(r.kind), std::current_exception());
        if (r.serial == serial) discard(r);
    }
}

template <class T> void TweenSystem::fromRecord(Record& r, const T& value, bool relative) {
    // The checks throw before anything is read or written, so a refused call leaves the tween as
    // it was.
    if (r.kind != Kind::Value || r.has(Started) || r.has(Nested))
        throw std::logic_error("from() needs a tween that has not started playing");
    Track<T>* track = trackOf<T>(r);
    if (!track) throw std::logic_error("from() was given a value of another type than the tween's");
    if constexpr (std::is_same_v<T, glm::vec3>) {
        const Shape shape = static_cast<Vec3Track*>(track)->shape.shape;
        if (shape == Shape::Punch || shape == Shape::Shake)
            throw std::logic_error("from() does not apply to punches and shakes");
    }
    Busy busy(*this);
    const std::uint64_t serial = r.serial;
    if (r.alive && !r.alive()) {
        discard(r);
        return;
    }
    const T current = track->get();
    if (r.serial != serial) return;
    // The value found now becomes the end and the given one the start: with current 2 and a
    // relative value of 3 the tween runs from 5 back to 2.
    track->end = current;
    track->start = relative ? addValue(current, value) : value;
    r.set(FromMode);
    // Written at once, so the start value shows even before the first update or during a delay.
    track->set(track->start);
}

template void TweenSystem::fromRecord<float>(Record&, const float&, bool);
template void TweenSystem::fromRecord<glm::vec2>(Record&, const glm::vec2&, bool);
template void TweenSystem::fromRecord<glm::vec3>(Record&, const glm::vec3&, bool);
template void TweenSystem::fromRecord<glm::vec4>(Record&, const glm::vec4&, bool);
template void TweenSystem::fromRecord<glm::quat>(Record&, const glm::quat&, bool);

// bulk control

int TweenSystem::killTarget(const void* id, bool complete) {
    if (!id) return 0;
    Busy busy(*this);
    const std::uint64_t before = nextSerial_; // what callbacks create now is not killed
    int killed = 0;
    // The size is read again on each pass because a completion callback may add a chunk.
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        for (std::uint32_t s = 0; s < kChunkSize; ++s) {
            Record& r = chunks_[c]->slots[s];
            if (r.serial == 0 || r.serial >= before || r.target != id) continue;
            ++killed;
            // killRecord ignores nested tweens, so they are discarded directly, without completing
            // even when complete is set.
            if (r.has(Nested))
                discard(r);
            else
                killRecord(r, complete);
        }
    }
    return killed;
}

bool TweenSystem::isTweening(const void* id, bool playingOnly) const {
    if (!id) return false;
    // Scans the whole pool, so tweens inside sequences and records still waiting in pending_ count
    // as well.
    for (const auto& chunk : chunks_)
        for (const Record& r : chunk->slots)
            if (r.serial != 0 && r.target == id && !r.has(Completed) && !(playingOnly && r.has(Paused)))
                return true;
    return false;
}

void TweenSystem::clear() {
    Busy busy(*this);
    for (auto& chunk : chunks_) {
        for (Record& r : chunk->slots) {
            if (r.serial == 0) continue;
            // Going through discard is not needed: the loop reaches sequence children by itself,
            // and no user code runs until the Busy ends.
            r.serial = 0;
            --live_;
            graveyard_.push_back(r.self);
        }
    }
    clearRequested_ = true;
}

} // namespace engine
