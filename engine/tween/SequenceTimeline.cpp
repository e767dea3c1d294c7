// The sequence part of TweenSystem: building the timeline and moving its playhead.

#include "TweenSystem.h"

#include "TweenRecord.h"
#include "TweenValues.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

using namespace tween_detail;

namespace {

/// @return the position of a nested tween when the playhead is local seconds past its slot: -1 before its
/// delay is over, else seconds into its play, at most its play length
double childPosition(const Record& child, double local) {
    // With a delay of 0.5 and a play length of 2, local 0.3 gives -1, local 1.5 gives 1 and local
    // 3 gives 2.
    const double t = local - child.delay;
    if (t < 0.0) return -1.0;
    const double length = playLength(child);
    // The slot end and the sequence end come from sums of floats: a hair short still means the end.
    return t >= length - 1e-9 ? length : t;
}

} // namespace

// building

void TweenSystem::addToSequence(Record& seq, Placement where, double time, const TweenHandle& tween) {
    // All checks come before the first write, so a rejected tween leaves both records as they
    // were.
    if (seq.has(Started)) throw std::logic_error("A sequence cannot change once it has started playing");
    // An index and serial mean something only in the system that made them, so this has to be
    // settled before the lookup.
    if (tween.system_ && tween.system_ != this)
        throw std::invalid_argument("The tween belongs to another tween system");
    Record* child = find(tween.index_, tween.serial_);
    if (!child) return;
    if (child->kind != Kind::Value)
        throw std::logic_error("Only tweens go into a sequence (calls go in with appendCallback)");
    if (child->has(Nested)) throw std::logic_error("The tween is already in a sequence");
    if (child->has(Started)) throw std::logic_error("The tween is already playing");
    // Without an end there would be no slot length to add to the timeline below.
    if (child->loops < 0) throw std::logic_error("A tween that loops for ever cannot go into a sequence");

    SequenceData& sq = std::get<SequenceData>(seq.payload);
    const double start = where == Placement::Append ? sq.cursor
                         : where == Placement::Join ? sq.lastStart
                                                    : time;
    // With the cursor at 2, appending a tween with delay 0.5 and play length 1 gives start 2 and
    // end 3.5; a join after it starts at 2 again.
    const double end = start + child->delay + playLength(*child);
    child->set(Nested);
    child->seqPos = -1.0;
    SequenceItem item;
    item.time = start;
    item.index = child->self;
    item.serial = child->serial;
    // upper_bound lands behind entries of equal time, which keeps them in the order they were
    // added.
    const auto at = std::upper_bound(sq.items.begin(), sq.items.end(), start,
                                     [](double t, const SequenceItem& i) { return t < i.time; });
    sq.items.insert(at, std::move(item));
    // Insert sets this too, so a join after an insert runs with the inserted tween. Intervals and
    // callbacks leave it alone.
    sq.lastStart = start;
    if (where == Placement::Append)
        sq.cursor = end;
    else if (where == Placement::Join)
        sq.cursor = std::max(sq.cursor, end);
    sq.length = std::max(sq.length, end);
    seq.duration = static_cast<float>(sq.length);
}

void TweenSystem::addCallback(Record& seq, bool atCursor, double time, std::function<void()>&& callback) {
    if (seq.has(Started)) throw std::logic_error("A sequence cannot change once it has started playing");
    if (!callback) return;
    SequenceData& sq = std::get<SequenceData>(seq.payload);
    SequenceItem item;
    // The callback takes no time: the cursor stays, so a tween appended next starts at this same
    // instant.
    item.time = atCursor ? sq.cursor : std::max(0.0, time);
    item.callback = std::move(callback);
    const auto at = std::upper_bound(sq.items.begin(), sq.items.end(), item.time,
                                     [](double t, const SequenceItem& i) { return t < i.time; });
    sq.length = std::max(sq.length, item.time);
    sq.items.insert(at, std::move(item));
    seq.duration = static_cast<float>(sq.length);
}

void TweenSystem::addInterval(Record& seq, double seconds) {
    if (seq.has(Started)) throw std::logic_error("A sequence cannot change once it has started playing");
    SequenceData& sq = std::get<SequenceData>(seq.payload);
    sq.cursor += std::max(0.0, seconds);
    sq.length = std::max(sq.length, sq.cursor);
    seq.duration = static_cast<float>(sq.length);
}

// playing

void TweenSystem::stepSequence(Record& r, double dt) {
    // Callbacks run by the step can kill or restart this sequence. A new serial or stamp means the
    // local state here is out of date and the step must stop.
    const std::uint64_t serial = r.serial;
    const std::uint32_t stamp = r.stamp;
    auto changed = [&] { return r.serial != serial || r.stamp != stamp; };
    SequenceData& sq = std::get<SequenceData>(r.payload);
    r.set(Started);
    r.set(Stepping);
    // The destructor clears the flag on every way out, early returns included.
    struct StepFlag {
        Record& r;
        ~StepFlag() { r.set(Stepping, false); }
    } stepFlag{r};

    const double length = sq.length;
    double remaining = dt;
    // Each turn covers at most one pass. With length 2, cycleTime 1.5 and dt 1, the first turn
    // plays 0.5 to the end and the second plays the remaining 0.5 of the next pass.
    for (;;) {
        const bool backwards = r.loopType == LoopType::Yoyo && (r.cycle % 2) != 0;
        const double room = length - r.cycleTime;
        // Taking length itself rather than a sum keeps the end test below exact.
        const double next = remaining >= room ? length : r.cycleTime + remaining;
        remaining = remaining >= room ? remaining - room : 0.0;
        // cycleTime counts up in both directions; only the playhead is mirrored. On a backward
        // pass of length 2, going from 0.5 to 0.8 moves the head from 1.5 to 1.2.
        const double from = backwards ? length - r.cycleTime : r.cycleTime;
        const double to = backwards ? length - next : next;
        // Taken and cleared before the move, so callbacks at the first instant fire in one step
        // only.
        const bool edge = sq.edge;
        sq.edge = false;
        r.cycleTime = next;
        if (!moveHead(r, from, to, edge)) return;
        if (next < length) break;

        if (r.loops >= 0 && r.cycle + 1 >= r.loops) {
            complete(r);
            return;
        }
        ++r.cycle;
        r.cycleTime = 0.0;
        // Restart and Incremental jump the head back to 0, so edge is set again or a callback at
        // time 0 would be missed. Yoyo turns round where it is and needs neither.
        if (r.loopType == LoopType::Restart) {
            rewindChildren(r);
            sq.edge = true;
        } else if (r.loopType == LoopType::Incremental) {
            carryChildren(r);
            sq.edge = true;
        }
        // Rewinding calls the children's onUpdate, which can change this sequence.
        if (changed()) return;
        // Endless zero-length sequences take one pass per update instead of spinning.
        if (remaining <= 0.0 || (length <= 0.0 && r.loops < 0)) break;
    }
    // Once per step, however many passes the loop went through.
    callUpdate(r);
}

// Returns false when a callback killed or restarted the sequence; the caller must then leave its
// step.
bool TweenSystem::moveHead(Record& r, double from, double to, bool edge) {
    const std::uint64_t serial = r.serial;
    const std::uint32_t stamp = r.stamp;
    auto changed = [&] { return r.serial != serial || r.stamp != stamp; };
    // The item list cannot change while the sequence plays, and discarded records stay in memory until
    // the update ends, so indexing it across callbacks is safe.
    std::vector<SequenceItem>& items = std::get<SequenceData>(r.payload).items;
    const std::size_t count = items.size();
    if (to >= from) {
        for (std::size_t i = 0; i < count; ++i) {
            SequenceItem& item = items[i];
            if (item.serial == 0) {
                // The start is excluded and the end included, so steps 0 to 1 and 1 to 2 fire a
                // callback at 1 once, in the first.
                if ((item.time > from && item.time <= to) || (edge && item.time == from)) {
                    guarded("sequence", item.callback);
                    if (changed()) return false;
                }
                continue;
            }
            Record* child = find(item.index, item.serial);
            if (!child) continue;
            const double pos = childPosition(*child, to - item.time);
            // A finished child stays at exactly its play length, so it is skipped here instead of
            // being written again each step.
            if (pos < 0.0 || (child->has(Started) && pos == child->seqPos)) continue;
            evaluateChild(*child, pos);
            if (changed()) return false;
        }
    } else {
        // Latest first, so where tweens share a value the earlier one has the last word on the way
        // back.
        for (std::size_t i = count; i-- > 0;) {
            SequenceItem& item = items[i];
            if (item.serial == 0) {
                // Mirrored bounds: a callback at the very end, fired by the forward pass, does not
                // fire again at the turn.
                if (item.time >= to && item.time < from) {
                    guarded("sequence", item.callback);
                    if (changed()) return false;
                }
                continue;
            }
            Record* child = find(item.index, item.serial);
            if (!child || !child->has(Started)) continue;
            // Becomes -1 once the head is before the child's start, which makes evaluateChild
            // write the start value.
            const double pos = childPosition(*child, to - item.time);
            if (pos == child->seqPos) continue;
            evaluateChild(*child, pos);
            if (changed()) return false;
        }
    }
    return true;
}

void TweenSystem::evaluateChild(Record& c, double pos) {
    const std::uint64_t serial = c.serial;
    try {
        if (c.alive && !c.alive()) {
            discard(c);
            return;
        }
        // The start is read only when the head first reaches the tween, so it begins from what
        // earlier tweens left behind.
        if (!c.has(Started)) {
            readStart(c);
            if (c.serial != serial) return;
            c.set(Started);
        }
        const double length = playLength(c);
        std::int64_t cycle = 0;
        double cycleTime = 0.0;
        float u = 0.0f;
        // A zero duration goes straight to the end of the last cycle and avoids dividing by it
        // below.
        if (pos >= 0.0 && c.duration <= 0.0f) {
            cycle = c.loops - 1;
            u = 1.0f;
        } else if (pos >= 0.0) {
            const double d = c.duration;
            // With duration 0.5 and 3 loops, pos 0.7 gives cycle 1 and u 0.4. Pos 1.5 would give
            // cycle 3; the cap makes it cycle 2 with u 1, the true end.
            cycle = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(pos / d)), c.loops - 1);
            cycleTime = pos - static_cast<double>(cycle) * d;
            u = static_cast<float>(std::min(1.0, cycleTime / d));
        }
        // Stored before the setter and onUpdate run, so a query made from them sees the new
        // position.
        c.seqPos = pos;
        c.cycle = cycle;
        c.cycleTime = cycleTime;
        writeAt(c, cycle, u);
        if (c.serial != serial) return;
        callUpdate(c);
        if (c.serial != serial) return;
        const bool atEnd = pos >= 0.0 && pos >= length;
        // ChildDone keeps completion to one call per arrival at the end; moving off the end arms
        // it again.
        if (atEnd && !c.has(ChildDone)) {
            c.set(ChildDone);
            callKeptComplete(c);
        } else if (!atEnd) {
            c.set(ChildDone, false);
        }
    } catch (...) {
        // A tween that throws is dropped alone, and the sequence plays on without it.
        logFailure("tween", std::current_exception());
        if (c.serial == serial) discard(c);
    }
}

void TweenSystem::rewindChildren(Record& r) {
    const std::uint64_t serial = r.serial;
    std::vector<SequenceItem>& items = std::get<SequenceData>(r.payload).items;
    // Latest first, so where two tweens share a value the earliest one's start is what remains.
    for (std::size_t i = items.size(); i-- > 0;) {
        Record* child = find(items[i].index, items[i].serial);
        // Carry also picks up children that moved in an earlier incremental pass but have not
        // started in this one.
        if (!child || !(child->has(Started) || child->has(Carry))) continue;
        restoreTrack(*child);
        // Keeps evaluateChild from reading the current value as a new start and undoing the
        // restore.
        child->set(Started);
        evaluateChild(*child, -1.0);
        if (r.serial != serial) return;
    }
}

void TweenSystem::carryChildren(Record& r) {
    for (const SequenceItem& item : std::get<SequenceData>(r.payload).items) {
        Record* child = find(item.index, item.serial);
        if (!child || !child->has(Started)) continue;
        // With Started cleared, evaluateChild reads the start again when the head reaches the
        // child in the next pass.
        child->set(Started, false);
        child->set(Carry);
        child->seqPos = -1.0;
        child->set(ChildDone, false);
    }
}

} // namespace engine
