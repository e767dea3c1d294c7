#pragma once
// What a tween or delayed call is attached to, without knowing the object model.

#include <functional>

namespace engine {

/// The thing a tween animates, as seen by the tween system. Bindings to scene objects fill it in
/// (for example a weak reference's "still there" test and the object's address).
struct TweenTarget {
    /// Read before every step; once it returns false the tween is dropped silently (no setter call,
    /// no callback). Empty = always alive.
    std::function<bool()> alive;
    /// Groups tweens for TweenSystem::killTarget and isTweening; never dereferenced. Null = no group.
    const void* id = nullptr;
};

} // namespace engine
