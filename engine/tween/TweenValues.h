#pragma once
// Internal to engine/tween: value arithmetic per type, the value of a record at a point of a cycle,
// and guarded calls into user code.

#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenShapes.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <type_traits>

namespace engine::tween_detail {

// value arithmetic; rotations compose where vectors add

/// @return the blend at e from a (0) to b (1); rotations slerp
template <class T> T mixValue(const T& a, const T& b, float e) {
    // Exact at both ends (a + (b - a) * 1 can miss b by a rounding step).
    return a * (1.0f - e) + b * e;
}
inline glm::quat mixValue(const glm::quat& a, const glm::quat& b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return glm::slerp(a, b, e);
}

/// @return base moved by a relative end value (rotations: base * offset)
template <class T> T addValue(const T& base, const T& offset) {
    return base + offset;
}
inline glm::quat addValue(const glm::quat& base, const glm::quat& offset) {
    return base * offset;
}

/// @return the change from one value to another (rotations: to * inverse(from))
template <class T> T changeOf(const T& from, const T& to) {
    return to - from;
}
inline glm::quat changeOf(const glm::quat& from, const glm::quat& to) {
    return to * glm::inverse(from);
}

/// @return v moved by a change (rotations: change * v)
template <class T> T shiftBy(const T& v, const T& change) {
    return v + change;
}
inline glm::quat shiftBy(const glm::quat& v, const glm::quat& change) {
    return change * v;
}

/// The change applied k times.
template <class T> T repeated(const T& change, std::int64_t k) {
    return change * static_cast<float>(k);
}
inline glm::quat repeated(const glm::quat& change, std::int64_t k) {
    const glm::quat n = change.w < 0.0f ? -change : change; // the short way round
    const float half = std::acos(std::clamp(n.w, -1.0f, 1.0f));
    const float s = std::sin(half);
    if (s < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 axis(n.x / s, n.y / s, n.z / s);
    return glm::angleAxis(static_cast<float>(2.0 * half * static_cast<double>(k)), axis);
}

/// True for the payload alternatives that hold a value track.
template <class T> struct IsTrack : std::false_type {};
template <class T> struct IsTrack<Track<T>> : std::true_type {};
template <> struct IsTrack<Vec3Track> : std::true_type {};

// the clock of a record

/// Progress p of the cycle as the curve sees it: yoyo cycles with an odd index run backwards.
inline float directed(const Record& r, std::int64_t cycle, float u) {
    return r.loopType == LoopType::Yoyo && (cycle % 2) != 0 ? 1.0f - u : u;
}

/// @return fraction u of the current cycle; a zero-length cycle is always at its end
inline float progress(const Record& r) {
    return r.duration > 0.0f ? static_cast<float>(std::min(1.0, r.cycleTime / r.duration)) : 1.0f;
}

/// @return seconds of all cycles after the delay (loops must be finite)
inline double playLength(const Record& r) {
    return r.duration > 0.0f ? static_cast<double>(r.duration) * r.loops : 0.0;
}

// values

/// @return the eased value of a straight track at fraction u of the given cycle
template <class T> T lineValue(const Record& r, const Track<T>& t, std::int64_t cycle, float u) {
    const float e = ease(r.ease, directed(r, cycle, u));
    if (r.loopType == LoopType::Incremental && cycle > 0) {
        const T shift = repeated(t.change, cycle);
        return mixValue(shiftBy(t.start, shift), shiftBy(t.end, shift), e);
    }
    return mixValue(t.start, t.end, e);
}

/// @return the value of a vec3 track at fraction u of the given cycle, its jump, punch or shake included
inline glm::vec3 shapeValue(const Record& r, const Vec3Track& t, std::int64_t cycle, float u) {
    const ShapeParams& s = t.shape;
    if (s.shape == Shape::Line) return lineValue<glm::vec3>(r, t, cycle, u);
    const float p = directed(r, cycle, u);
    glm::vec3 a = t.start;
    glm::vec3 b = t.end;
    if (r.loopType == LoopType::Incremental && cycle > 0) {
        const glm::vec3 shift = repeated(t.change, cycle);
        a += shift;
        b += shift;
    }
    switch (s.shape) {
    case Shape::Jump: {
        glm::vec3 v = mixValue(a, b, ease(r.ease, p));
        v.y += jumpArc(p, s.power, s.count);
        return v;
    }
    case Shape::Punch:
        return a + punchOffset(t.given, p, s.count, s.elasticity);
    case Shape::Shake:
        return a + shakeOffset(s.points, p);
    case Shape::Line:
        break;
    }
    return a;
}

/// Write the value at fraction u of the given cycle through the setter.
inline void writeAt(Record& r, std::int64_t cycle, float u) {
    std::visit(
        [&](auto& t) {
            using Tr = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<Tr, Vec3Track>)
                t.set(shapeValue(r, t, cycle, u));
            else if constexpr (IsTrack<Tr>::value)
                t.set(lineValue(r, t, cycle, u));
        },
        r.payload);
}

/// The record's start is read now: start and end of cycle 0 are fixed from here on. A carried record
/// (a later pass of an incremental sequence) starts from the current value and keeps its change.
inline void readStart(Record& r) {
    std::visit(
        [&](auto& t) {
            using Tr = std::decay_t<decltype(t)>;
            if constexpr (IsTrack<Tr>::value) {
                if (r.has(Carry)) {
                    t.start = t.get();
                    t.end = shiftBy(t.start, t.change);
                    return;
                }
                if (!r.has(FromMode)) {
                    t.start = t.get();
                    t.end = r.has(Relative) ? addValue(t.start, t.given) : t.given;
                    if constexpr (std::is_same_v<Tr, Vec3Track>)
                        if (t.shape.shape == Shape::Punch || t.shape.shape == Shape::Shake) t.end = t.start;
                }
                t.change = changeOf(t.start, t.end);
                t.start0 = t.start;
                t.end0 = t.end;
            }
        },
        r.payload);
}

/// Back to the start and end first read (after incremental sequence passes moved them).
inline void restoreTrack(Record& r) {
    r.set(Carry, false);
    std::visit(
        [](auto& t) {
            if constexpr (IsTrack<std::decay_t<decltype(t)>>::value) {
                t.start = t.start0;
                t.end = t.end0;
            }
        },
        r.payload);
}

// user code

/// @return "tween", "delayed call" or "sequence", for log messages
inline const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Value:
        return "tween";
    case Kind::Call:
        return "delayed call";
    case Kind::Sequence:
        return "sequence";
    }
    return "tween";
}

/// Write the exception that escaped user code of a tween to the engine log.
inline void logFailure(const char* what, std::exception_ptr error) {
    std::string reason = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    Log::error(fmt::format("A {} callback threw: {}", what, reason));
}

/// Call the function; an exception is logged and goes no further.
template <class F> void guarded(const char* what, F& function) {
    try {
        function();
    } catch (...) {
        logFailure(what, std::current_exception());
    }
}

} // namespace engine::tween_detail
