/*
 * Merges two lists sorted by pair in one pass: this step's touches, ordered through an index, and
 * the pairs in ongoing_ left by the step before. A pair found only in the touches enters, one
 * found in both stays, and one found only in ongoing_ exits or is carried over silently. Events
 * gather in one bucket per kind and are joined at the end. The surviving pairs are written to
 * next_ in ascending order and swapped into ongoing_, which keeps that list sorted for the next
 * merge.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <tuple>

namespace engine::physics::internal {

namespace {

bool pairLess(ColliderId a0, ColliderId b0, ColliderId a1, ColliderId b1) {
    return std::tie(a0, b0) < std::tie(a1, b1);
}

/// Keep at most kMaxPoints points, the deepest ones, in the order they came.
void addPoint(ContactEvent& event, const ContactPoint& point) {
    if (event.pointCount < ContactEvent::kMaxPoints) {
        event.points[event.pointCount++] = point;
        return;
    }
    // Reached only when the array is full, so searching all of it is valid. With stored
    // separations -0.01 and -0.03, a new -0.02 takes the slot of -0.01; an equal separation
    // replaces nothing.
    auto shallowest =
        std::max_element(event.points.begin(), event.points.end(),
                         [](const auto& l, const auto& r) { return l.separation < r.separation; });
    if (point.separation < shallowest->separation) *shallowest = point;
}

} // namespace

std::vector<ContactEvent>
ContactTracker::update(std::vector<Touch>& touches, const std::function<bool(ColliderId)>& isAlive,
                       const std::function<bool(ColliderId, ColliderId)>& isDormant) {
    // By pair, then in the order found: the places are sorted, not the touches themselves.
    order_.resize(touches.size());
    for (std::size_t i = 0; i < touches.size(); ++i)
        order_[i] = static_cast<std::uint32_t>(i);
    // The index as last key makes the order deterministic, since std::sort is not stable; the
    // first touch found for a pair therefore stays first.
    std::sort(order_.begin(), order_.end(), [&touches](std::uint32_t l, std::uint32_t r) {
        return std::tie(touches[l].a, touches[l].b, l) < std::tie(touches[r].a, touches[r].b, r);
    });
    const auto touch = [&](std::size_t i) -> const Touch& { return touches[order_[i]]; };
    for (auto& bucket : byKind_)
        bucket.clear();
    next_.clear();

    // The returned reference points into a bucket and holds only until that bucket grows again.
    const auto emit = [this](ContactKind kind, const Ongoing& pair) -> ContactEvent& {
        auto& event = byKind_[static_cast<std::size_t>(kind)].emplace_back();
        event.kind = kind;
        event.a = pair.a;
        event.b = pair.b;
        event.userDataA = pair.userDataA;
        event.userDataB = pair.userDataB;
        return event;
    };
    // Uses the stored pair, so the exit carries the kind and user data of the last step in which
    // the pair was seen.
    const auto exitOf = [&](const Ongoing& pair) {
        if (isAlive(pair.a) || isAlive(pair.b))
            emit(pair.trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit, pair);
    };

    // A pair that was not seen this step ends, unless both its parties rest (then it was not looked for).
    const auto missing = [&](const Ongoing& pair) {
        // Without an isDormant function every missing pair ends.
        if (isDormant && isDormant(pair.a, pair.b))
            next_.push_back(pair);
        else
            exitOf(pair);
    };

    std::size_t old = 0;
    // Has no increment of its own: the inner loop moves i past all touches of the pair, at least
    // one each time.
    for (std::size_t i = 0; i < touches.size();) {
        const Touch& first = touch(i);
        const Ongoing pair{first.a, first.b, first.trigger, first.userDataA, first.userDataB};

        // With ongoing pairs (1,2) and (1,5) and a first touch of (1,5), (1,2) is handled as
        // missing here and (1,5) is matched below.
        for (; old < ongoing_.size() && pairLess(ongoing_[old].a, ongoing_[old].b, pair.a, pair.b); ++old)
            missing(ongoing_[old]);
        bool entering = true;
        if (old < ongoing_.size() && ongoing_[old].a == pair.a && ongoing_[old].b == pair.b) {
            // A collider that turned trigger (or back) while touching ends one kind of contact and starts the
            // other.
            entering = ongoing_[old].trigger != pair.trigger;
            if (entering) exitOf(ongoing_[old]);
            ++old;
        }

        // Merges all manifolds of the pair into one event; the relative velocity is that of the
        // first touch alone.
        ContactEvent stay;
        stay.kind = pair.trigger ? ContactKind::TriggerStay : ContactKind::CollisionStay;
        stay.a = pair.a;
        stay.b = pair.b;
        stay.userDataA = pair.userDataA;
        stay.userDataB = pair.userDataB;
        stay.relativeVelocity = first.relativeVelocity;
        for (; i < touches.size() && touch(i).a == pair.a && touch(i).b == pair.b; ++i)
            for (std::size_t k = 0; k < touch(i).pointCount; ++k)
                addPoint(stay, touch(i).points[k]);

        // An entering pair gets both an enter and a stay in the same step, with the same points.
        // The copy overwrites the kind, so it is saved and restored.
        if (entering) {
            ContactEvent& enter =
                emit(pair.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, pair);
            const ContactKind kind = enter.kind;
            enter = stay;
            enter.kind = kind;
        }
        byKind_[static_cast<std::size_t>(stay.kind)].push_back(stay);
        next_.push_back(pair);
    }
    // Ongoing pairs that sort after the last touch were never reached by the loop above.
    for (; old < ongoing_.size(); ++old)
        missing(ongoing_[old]);
    ongoing_.swap(next_);

    std::vector<ContactEvent> events;
    std::size_t total = 0;
    for (const auto& bucket : byKind_)
        total += bucket.size();
    events.reserve(total);
    for (const auto& bucket : byKind_)
        events.insert(events.end(), bucket.begin(), bucket.end());
    return events;
}

} // namespace engine::physics::internal
