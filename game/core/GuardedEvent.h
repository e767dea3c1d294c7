#pragma once

#include "engine/core/Event.h"

#include <string>
#include <utility>

namespace Zemra {

/// A multicast event of the game (Changed, Completed, SceneReloading): the engine's guarded event under
/// the game's names. Callbacks are called in subscription order; one that throws is logged as "Exception
/// in a subscriber of <name>: <what>" and the walk goes on with the next, so one faulty listener never
/// keeps the others, or the code that raised the event, from doing their work. Non-copyable: subscribers
/// refer to this event by their tokens.
template <class... Args> class GuardedEvent : private engine::Event<Args...> {
    using Base = engine::Event<Args...>;

  public:
    using Callback = typename Base::Callback;
    using Token = typename Base::Token;

    /// @param name names the event in error messages
    explicit GuardedEvent(std::string name) : Base(std::move(name)) {}
    GuardedEvent(const GuardedEvent&) = delete;
    GuardedEvent& operator=(const GuardedEvent&) = delete;

    /// Add a callback (an empty one is ignored). @return the token that removes it again
    Token Subscribe(Callback callback) { return Base::subscribe(std::move(callback)); }
    /// Remove the callback with this token; unknown tokens are ignored. Safe during a walk.
    void Unsubscribe(Token token) { Base::unsubscribe(token); }
    /// @return true when at least one callback is subscribed
    bool HasSubscribers() const { return Base::hasSubscribers(); }
    /// Call every callback in subscription order, also those added during the walk. Exceptions are logged
    /// and never reach the caller.
    void Invoke(Args... args) { Base::invoke(args...); }
    /// @return the name used in error messages
    const std::string& Name() const { return Base::name(); }
    void SetName(std::string name) { Base::setName(std::move(name)); }
};

} // namespace Zemra
