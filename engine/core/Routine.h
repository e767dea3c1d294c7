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
    float seconds;
};
/// Wait this many seconds of unscaled time.
struct WaitRealtime {
    float seconds;
};
/// Wait until the next frame.
struct NextFrame {};

/// Identifies a running routine; stale once it ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    enum class WaitKind { None, Scaled, Realtime, Frame };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double wakeAt = 0;  ///< in the clock of kind
        long wakeFrame = 0; ///< earliest frame to resume in
        float pendingSeconds = 0;
        std::exception_ptr error;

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

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    /// Give up ownership of the coroutine (the scheduler takes it).
    Handle release() { return std::exchange(handle_, nullptr); }

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_{};
};

} // namespace engine
