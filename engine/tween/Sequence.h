#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.

#include "engine/tween/TweenHandle.h"

#include <functional>

namespace engine {

/// Handle to a sequence (made by TweenSystem::sequence). Tweens put into it are driven by it: their own
/// delay shifts them on the timeline, their playback controls are ignored, and killing the sequence
/// kills them. Build it before it starts playing (its first update); adding later throws
/// std::logic_error. A stale handle does nothing, like TweenHandle.
class Sequence {
  public:
    /// A stale sequence: every call does nothing.
    Sequence() = default;

    // building

    /// Put the tween at the end of the timeline. Throws std::logic_error for a delayed call, a tween that
    /// loops for ever, one that is already playing or already in a sequence, and std::invalid_argument for
    /// a tween of another TweenSystem. A stale tween is skipped.
    Sequence& append(const TweenHandle& tween);
    /// Put the tween at the start time of the previously added tween, so both run together; the end
    /// moves out if it ends later. Throws as append.
    Sequence& join(const TweenHandle& tween);
    /// Put the tween at the given time from the start of the timeline (negative: 0). Where append puts
    /// the next item is not moved; the sequence lasts at least until the tween ends. Throws as append.
    Sequence& insert(float time, const TweenHandle& tween);
    /// Move the end of the timeline by the given seconds (negative: 0).
    Sequence& appendInterval(float seconds);
    /// Call the function when the timeline reaches its current end. An empty function is skipped.
    Sequence& appendCallback(std::function<void()> callback);
    /// Call the function when the timeline reaches the given time (negative: 0); the sequence lasts at
    /// least until then. An empty function is skipped.
    Sequence& insertCallback(float time, std::function<void()> callback);

    // options and playback: as the TweenHandle members of the same names

    /// Seconds to wait before the first pass (again after restart).
    Sequence& setDelay(float seconds);
    /// Total passes through the timeline: 1 (default), -1 for ever. Restart rewinds every tween, Yoyo
    /// plays the timeline backwards, Incremental starts each tween of a pass from the value it has then.
    Sequence& setLoops(int count, LoopType type = LoopType::Restart);
    /// Called when the last pass ends, or on kill(true).
    Sequence& onComplete(std::function<void()> callback);
    /// Called after every step of the timeline.
    Sequence& onUpdate(std::function<void()> callback);
    /// Run on unscaled (real) time.
    Sequence& setUnscaled(bool realTime = true);
    /// Keep the sequence (and its tweens) after it completes, so play() can replay it.
    Sequence& setAutoKill(bool autoKill);
    /// Stop the timeline where it is.
    Sequence& pause();
    /// Resume; replays a completed kept sequence from the beginning.
    Sequence& play();
    /// Rewind every tween to its start at once, wait the delay again, play.
    Sequence& restart();
    /// Discard the sequence and its tweens; with complete, first play the rest of the current pass (or
    /// of all passes when counted) at once, callbacks included, and call onComplete.
    void kill(bool complete = false);

    // state

    /// @return true while the sequence exists
    bool isActive() const { return handle_.isActive(); }
    /// @return true while its clock runs
    bool isPlaying() const { return handle_.isPlaying(); }
    /// @return seconds played after the delay, all passes included
    float elapsed() const { return handle_.elapsed(); }
    /// @return seconds of one pass through the timeline
    float duration() const { return handle_.duration(); }
    /// @return the sequence as a plain handle (for code that stores handles of any kind)
    TweenHandle handle() const { return handle_; }

  private:
    friend class TweenSystem;
    explicit Sequence(TweenHandle handle) : handle_(handle) {}

    TweenHandle handle_;
};

} // namespace engine
