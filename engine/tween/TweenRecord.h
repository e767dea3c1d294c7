#pragma once
// Internal to engine/tween: the pooled record behind every tween, sequence and delayed call.
// Only the tween system's own sources include this header.

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace engine::tween_detail {

/// What a record is: a tween of a value, a delayed call, or a sequence.
enum class Kind : std::uint8_t { Value, Call, Sequence };

/// What a vec3 tween draws on top of (or instead of) the straight move.
enum class Shape : std::uint8_t { Line, Jump, Punch, Shake };

/// Record flags, one bit each.
enum Flag : std::uint16_t {
    Paused = 1u << 0,    ///< clock stopped by pause()
    Started = 1u << 1,   ///< delay over and start value read (a sequence: first step taken)
    Unscaled = 1u << 2,  ///< advanced by unscaled time
    Relative = 1u << 3,  ///< end = start + given value
    FromMode = 1u << 4,  ///< start and end fixed by from()
    AutoKill = 1u << 5,  ///< discarded when it completes
    Completed = 1u << 6, ///< completed and kept (autoKill off)
    Nested = 1u << 7,    ///< driven by a sequence
    ChildDone = 1u << 8, ///< nested: reached its end in the current pass of its sequence
    Finishing = 1u << 9, ///< inside kill(complete = true)
    Stepping = 1u << 10, ///< a sequence inside its own step
    Carry = 1u << 11,    ///< nested in an incremental sequence: next pass starts from the current value
};

/// Value access and the values one cycle runs between.
template <class T> struct Track {
    std::function<T()> get;
    std::function<void(const T&)> set;
    T given{};  ///< end value as given (an offset when relative; a jump's end; a punch vector)
    T start{};  ///< start of cycle 0
    T end{};    ///< end of cycle 0
    T change{}; ///< end - start (rotations: end * inverse(start)), added per incremental cycle or pass
    T start0{}; ///< start and end when first read: restart puts them back after sequence shifts
    T end0{};
};

/// Parameters of jumps, punches and shakes.
struct ShapeParams {
    Shape shape = Shape::Line;
    int count = 1;                 ///< jumps, or vibrato
    float power = 0.0f;            ///< jump height
    float elasticity = 1.0f;       ///< punch: scale of the lobes away from the punch, 0..1
    std::vector<glm::vec3> points; ///< shake corner offsets, drawn at creation
};

/// A vec3 track with the shape it draws.
struct Vec3Track : Track<glm::vec3> {
    ShapeParams shape;
};

/// One entry of a sequence's timeline: a nested tween (serial != 0) or a callback.
struct SequenceItem {
    double time = 0.0; ///< start on the timeline
    std::uint32_t index = 0;
    std::uint64_t serial = 0;
    std::function<void()> callback;
};

/// The timeline of a sequence.
struct SequenceData {
    std::vector<SequenceItem> items; ///< sorted by time, insertion order among equal times
    double cursor = 0.0;             ///< where append puts the next item
    double lastStart = 0.0;          ///< start of the last tween added, where join puts the next one
    double length = 0.0;             ///< seconds of one pass
    bool edge = true;                ///< the next forward step also fires callbacks at its first instant
};

/// What a record animates: nothing (a delayed call), a track of one value type, or a timeline.
using Payload = std::variant<std::monostate, Track<float>, Track<glm::vec2>, Vec3Track, Track<glm::vec4>,
                             Track<glm::quat>, SequenceData>;

/// One tween, delayed call or sequence; lives in a Chunk and is reused once discarded.
struct Record {
    // identity and clock (touched every step)
    std::uint64_t serial = 0; ///< 0 = free or discarded
    std::uint32_t self = 0;   ///< own slot index
    std::uint32_t stamp = 0;  ///< bumped by restart and completion, so a running step sees the change
    Kind kind = Kind::Value;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::uint16_t flags = 0;
    int loops = 1;          ///< total cycles, -1 = for ever
    float duration = 0.0f;  ///< seconds of one cycle
    float delay = 0.0f;     ///< seconds before the first cycle, as set
    double delayLeft = 0.0; ///< seconds of the delay still to wait
    double cycleTime = 0.0; ///< seconds into the current cycle
    std::int64_t cycle = 0; ///< index of the current cycle
    double seqPos = -1.0;   ///< nested: last position written (-1 = before its start)

    // target and callbacks
    const void* target = nullptr;     ///< TweenTarget::id, for killTarget and isTweening
    std::function<bool()> alive;      ///< TweenTarget::alive; empty = always alive
    std::function<void()> onComplete; ///< a delayed call keeps its function here
    std::function<void()> onUpdate;

    Payload payload; ///< the values or the timeline

    /// @return true when the flag is set
    bool has(Flag f) const { return (flags & f) != 0; }
    /// Set or clear one flag.
    void set(Flag f, bool on = true) {
        flags = on ? static_cast<std::uint16_t>(flags | f) : static_cast<std::uint16_t>(flags & ~f);
    }
};

/// Records per chunk.
inline constexpr std::uint32_t kChunkSize = 256;

/// A block of records that never moves, so a record stays put while its own callback runs.
struct Chunk {
    std::array<Record, kChunkSize> slots;
};

} // namespace engine::tween_detail
