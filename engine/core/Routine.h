#pragma once
// Timed routines as C++20 coroutines owned by a component.
//
//   Routine Blink() { while (true) { toggle(); co_await WaitSeconds{0.5f}; } }
//   startRoutine(Blink());
//
// A routine waits seconds of scaled time, real time, or one frame; it stops when its component's
// object is deactivated or removed. A wait of 0 s or less still lasts until the next frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

/// Wait this many seconds of scaled game time.
struct WaitSeconds {
    float seconds; ///< scaled seconds from the resume that awaits; 0 or less waits one frame
};
/// Wait this many seconds of unscaled time.
struct WaitRealtime {
    float seconds; ///< unscaled seconds from the resume that awaits; 0 or less waits one frame
};
/// Wait until the next frame.
struct NextFrame {};

/// Identifies a running routine; stale once it ends.
struct RoutineHandle {
    std::uint64_t id = 0; ///< 0 for an empty handle; ids are never reused within a world
    /// @return true unless the handle is empty (a handle of a routine that ended still reads true)
    explicit operator bool() const { return id != 0; }
    /// @return true when both name the same routine
    bool operator==(const RoutineHandle&) const = default;
};

/// A coroutine that may co_await only WaitSeconds, WaitRealtime and NextFrame. It owns its coroutine
/// until Component::startRoutine hands it to the world; a routine never started is destroyed unrun.
/// Move-only. An exception escaping the routine is logged by the world and ends it.
class Routine {
  public:
    /// What the routine waits for at its current suspension.
    enum class WaitKind {
        None,     ///< not waiting: the body has not reached a co_await yet
        Scaled,   ///< WaitSeconds
        Realtime, ///< WaitRealtime
        Frame     ///< NextFrame
    };

    /// The coroutine state the world's scheduler reads; not for game code.
    struct promise_type {
        WaitKind kind = WaitKind::None; ///< the current wait
        double wakeAt = 0;              ///< in the clock of kind
        long wakeFrame = 0;             ///< earliest frame to resume in
        float pendingSeconds = 0;       ///< the seconds of the last wait, turned into wakeAt by the world
        std::exception_ptr error;       ///< the exception that escaped the body, if any

        // coroutine machinery: starts suspended (the world runs it), stays suspended when done, and
        // each co_await records its wait and suspends

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            kind = WaitKind::Scaled;
            pendingSeconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitRealtime w) {
            kind = WaitKind::Realtime;
            pendingSeconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            kind = WaitKind::Frame;
            pendingSeconds = 0;
            return {};
        }
    };

    /// The raw coroutine handle.
    using Handle = std::coroutine_handle<promise_type>;

    /// An empty routine: starting it does nothing and returns an empty handle.
    Routine() = default;
    /// Take ownership of a coroutine (what the compiler does for a function returning Routine).
    explicit Routine(Handle h) : handle_(h) {}
    /// Take other's coroutine; other becomes empty.
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    /// Destroy the own coroutine, then take other's; other becomes empty.
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// Destroy the coroutine unless it was released.
    ~Routine() { destroy(); }

    /// Give up ownership of the coroutine (the scheduler takes it). @return it, or null when empty
    Handle release() { return std::exchange(handle_, nullptr); }

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_{};
};

} // namespace engine
