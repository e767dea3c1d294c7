#pragma once
// The tween facility: pooled tweens of floats, vectors, colours and rotations, jumps, punches, shakes,
// sequences and delayed calls, advanced once per frame. docs/tweens.md describes the behaviour.

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

namespace tween_detail {
struct Record;
struct Chunk;
} // namespace tween_detail

/// The value types a tween can animate: floats, 2D/3D vectors, colours (vec4) and rotations (slerp).
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

/// Owns every tween, sequence and delayed call and advances them. Not thread-safe (the game has one
/// thread). Non-copyable. Tweens, calls and clear() may be used from inside any tween callback.
class TweenSystem {
  public:
    /// An empty system; nothing advances it until update() is called.
    TweenSystem();
    /// Kills everything without callbacks; handles to it must not be used afterwards.
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// @return the process-wide system the frame loop updates
    static TweenSystem& instance();

    // creating; the new tween plays at once (its first step is the next update), eases OutQuad, runs on
    // scaled time and is discarded when it completes. Throws std::invalid_argument for an empty getter
    // or setter. A negative duration or delay counts as 0.

    /// Tween from the value read when it starts to the end value.
    template <TweenValue T>
    TweenHandle to(std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
                   TweenTarget target = {});
    /// Move to the end value in numJumps arcs of the given height (+Y) over the straight move.
    TweenHandle jump(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                     const glm::vec3& end, float power, int numJumps, float duration,
                     TweenTarget target = {});
    /// Swing from the start towards start + punch and back, vibrato times, ending exactly on the start.
    TweenHandle punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                      const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                      TweenTarget target = {});
    /// Jitter around the start through vibrato random offsets within strength per axis, ending exactly
    /// on the start. The offsets are drawn now from the engine generator.
    TweenHandle shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                      const glm::vec3& strength, float duration, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true, TweenTarget target = {});
    /// An empty sequence to build; plays at once like a tween.
    Sequence sequence(TweenTarget target = {});
    /// Call the function once the given seconds have passed (at the earliest on the next update), on
    /// scaled time or, with realTime, on unscaled time. The handle can pause, restart or kill it.
    TweenHandle delayedCall(float seconds, std::function<void()> function, bool realTime = false,
                            TweenTarget target = {});

    // frame

    /// Advance everything by scaled or unscaled seconds, each according to its own flag, in creation
    /// order. What is created during the update first steps in the next one. Throws std::logic_error
    /// when called from inside a tween callback.
    void update(float scaledDt, float unscaledDt);

    // bulk control

    /// Kill every tween, sequence and delayed call of the target (completing them with complete).
    /// Null kills nothing. @return how many were killed
    int killTarget(const void* id, bool complete = false);
    /// @return true when some tween, sequence or delayed call of the target is active and not completed
    /// (with playingOnly: and not paused); false for null
    bool isTweening(const void* id, bool playingOnly = false) const;
    /// Kill everything without callbacks and give the pooled memory back (inside an update: at its end,
    /// unless something was created after the clear).
    void clear();
    /// @return how many tweens, sequences and delayed calls exist (tweens inside sequences included)
    int activeCount() const { return static_cast<int>(live_); }

  private:
    friend class TweenHandle;
    friend class Sequence;
    struct Entry {
        std::uint32_t index;
        std::uint64_t serial;
    };
    class Busy;

    // pool
    tween_detail::Record& at(std::uint32_t index) const;
    tween_detail::Record* find(std::uint32_t index, std::uint64_t serial) const;
    tween_detail::Record& acquire(TweenTarget&& target);
    void addChunk();
    void discard(tween_detail::Record& r);
    void flush();
    void release(std::uint32_t index);
    void discardPools();
    TweenHandle handleOf(const tween_detail::Record& r);
    TweenHandle makeVec3(std::function<glm::vec3()>&& getter, std::function<void(const glm::vec3&)>&& setter,
                         const glm::vec3& given, float duration, TweenTarget&& target);

    // stepping
    void step(tween_detail::Record& r, double dt);
    void stepValue(tween_detail::Record& r, double dt);
    void stepSequence(tween_detail::Record& r, double dt);
    bool moveHead(tween_detail::Record& r, double from, double to, bool edge);
    void evaluateChild(tween_detail::Record& c, double pos);
    void rewindChildren(tween_detail::Record& r);
    void carryChildren(tween_detail::Record& r);
    void complete(tween_detail::Record& r);
    void callUpdate(tween_detail::Record& r);
    void callKeptComplete(tween_detail::Record& r);

    // controls used by the handles
    void pauseRecord(tween_detail::Record& r);
    void playRecord(tween_detail::Record& r);
    void restartRecord(tween_detail::Record& r);
    void killRecord(tween_detail::Record& r, bool complete);
    template <class T> void fromRecord(tween_detail::Record& r, const T& value, bool relative);
    enum class Placement { Append, Join, Insert };
    void addToSequence(tween_detail::Record& seq, Placement where, double time, const TweenHandle& tween);
    void addCallback(tween_detail::Record& seq, bool atCursor, double time, std::function<void()>&& callback);
    void addInterval(tween_detail::Record& seq, double seconds);

    std::vector<std::unique_ptr<tween_detail::Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> active_;            ///< stepped by update, in creation order (stale entries skipped)
    std::vector<Entry> pending_;           ///< created while busy; joins active_ after the update
    std::vector<std::uint32_t> graveyard_; ///< discarded, released once no callback can be running
    std::uint64_t nextSerial_ = 1;
    std::size_t live_ = 0;
    int busy_ = 0; ///< depth of calls that may be running user code
    bool updating_ = false;
    bool clearRequested_ = false;
};

} // namespace engine
