#pragma once
// A weak reference to one tween or delayed call, with the fluent options and playback controls.

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>

namespace engine {

class TweenSystem;
namespace tween_detail {
struct Record;
} // namespace tween_detail

/// Copyable value (system, slot index, generation). Once its tween is discarded (completed, killed,
/// its target gone, cleared) the handle is stale: every call on it does nothing and the queries read
/// "not active". A default-constructed handle is stale from the start. A handle must not outlive the
/// system that made it (the process-wide one lives until exit).
class TweenHandle {
  public:
    /// A stale handle: every call does nothing.
    TweenHandle() = default;

    // state

    /// @return true while the tween exists: waiting its delay, playing, paused, or kept after completing
    bool isActive() const;
    /// @return true while its clock runs: active, not paused, not completed (the delay counts as playing)
    bool isPlaying() const;
    /// @return seconds played after the delay, all loops included (a delayed call: seconds waited); 0 when
    /// stale
    float elapsed() const;
    /// @return seconds of one cycle (a sequence: its length; a delayed call: its delay); 0 when stale
    float duration() const;
    /// @return true while the tween belongs to a sequence, which then drives and controls it
    bool isNested() const;

    // options; each returns this handle for chaining and does nothing on a stale handle

    /// Curve of every cycle (default OutQuad). Punches and shakes have their own envelope and ignore it.
    TweenHandle& setEase(Ease curve);
    /// Seconds to wait before the first cycle, once per play (restart waits again). Changing it after the
    /// tween has started only affects the next restart. For a delayed call: the wait, counted from now.
    TweenHandle& setDelay(float seconds);
    /// Total number of cycles: 1 plays once (the default), -1 loops for ever; 0 counts as 1.
    TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
    /// End = start + the given end value, the start being read when the tween starts (after its delay).
    /// No effect once the tween has started or on a from() tween (use from(value, true) there).
    TweenHandle& setRelative(bool relative = true);
    /// Turn into a from tween: reads the current value as the end, applies the given start value at once.
    /// With relative the start is current + value. Throws std::logic_error when the tween has started,
    /// is in a sequence, is a delayed call, a punch or shake, or the value type differs from the tween's.
    /// A tween whose target is gone is discarded instead.
    TweenHandle& from(float value, bool relative = false);
    /// As from(float), for a vec2 tween.
    TweenHandle& from(const glm::vec2& value, bool relative = false);
    /// As from(float), for a vec3 tween (not a punch or shake).
    TweenHandle& from(const glm::vec3& value, bool relative = false);
    /// As from(float), for a vec4 (colour) tween.
    TweenHandle& from(const glm::vec4& value, bool relative = false);
    /// As from(float), for a rotation tween; with relative the start is current * value.
    TweenHandle& from(const glm::quat& value, bool relative = false);
    /// Called once when the tween completes, or when it is killed with complete = true; never when it is
    /// dropped because its target is gone. Ignored for a delayed call (its function is the completion).
    TweenHandle& onComplete(std::function<void()> callback);
    /// Called after every step that wrote a value (not while waiting the delay). Ignored for a delayed call.
    TweenHandle& onUpdate(std::function<void()> callback);
    /// Run on unscaled (real) time, so a time scale of 0 does not stop it. Default: scaled time.
    TweenHandle& setUnscaled(bool realTime = true);
    /// Keep the tween after it completes (autoKill false): it stays active at its end, play() replays it.
    TweenHandle& setAutoKill(bool autoKill);

    // playback; ignored for a tween inside a sequence (control the sequence)

    /// Stop the clock where it is.
    TweenHandle& pause();
    /// Resume a paused tween; a completed tween that was kept replays from the beginning.
    TweenHandle& play();
    /// Back to the beginning: the start value is written at once (if the tween had started), then the
    /// delay is waited again and it plays.
    TweenHandle& restart();
    /// Discard the tween. With complete it first jumps to its end (for endless loops: the end of the
    /// current cycle) and calls onComplete. Killing a stale handle does nothing.
    void kill(bool complete = false);

    /// @return true when both refer to the same tween of the same system (or are both default-made)
    bool operator==(const TweenHandle&) const = default;

  private:
    friend class TweenSystem;
    friend class Sequence;
    TweenHandle(TweenSystem* system, std::uint32_t index, std::uint64_t serial)
        : system_(system), index_(index), serial_(serial) {}
    /// @return the live record, or null when stale
    tween_detail::Record* record() const;

    TweenSystem* system_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint64_t serial_ = 0; ///< generation of the slot when the handle was made; never reused
};

} // namespace engine
