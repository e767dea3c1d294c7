#pragma once
// A value that tweens write into, counting the writes, for the tween tests.

#include <functional>

namespace tweentest {

template <class T> struct Prop {
    T value{};
    int writes = 0;

    std::function<T()> get() {
        return [this] { return value; };
    }
    std::function<void(const T&)> set() {
        return [this](const T& v) {
            value = v;
            ++writes;
        };
    }
};

/// Advance the system by equal steps of scaled and unscaled time.
template <class System> void run(System& system, float seconds, float step = 0.125f) {
    for (float t = 0.0f; t + step * 0.5f < seconds; t += step)
        system.update(step, step);
}

} // namespace tweentest
