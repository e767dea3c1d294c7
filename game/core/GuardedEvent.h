#pragma once

#include "engine/log/Log.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Zemra {

/// A multicast event of the game (Changed, Completed, SceneReloading). Callbacks are called in
/// subscription order; one that throws is logged as "Exception in a subscriber of <name>: <what>" and the
/// walk goes on with the next, so one faulty listener never keeps the others, or the code that raised the
/// event, from doing their work. Non-copyable: subscribers refer to this event by their tokens.
template <class... Args> class GuardedEvent {
  public:
    using Callback = std::function<void(Args...)>;
    using Token = int;

    /// @param name names the event in error messages
    explicit GuardedEvent(std::string name) : _name(std::move(name)) {}
    GuardedEvent(const GuardedEvent&) = delete;
    GuardedEvent& operator=(const GuardedEvent&) = delete;

    // subscribing
    /// Add a callback (an empty one is ignored). @return the token that removes it again
    Token Subscribe(Callback callback) {
        const Token token = _nextToken++;
        if (callback) _listeners.push_back({token, std::move(callback)});
        return token;
    }
    /// Remove the callback with this token; unknown tokens are ignored. Safe during a walk: the removed
    /// callback is not called any more in it.
    void Unsubscribe(Token token) {
        for (auto& listener : _listeners)
            if (listener.token == token) listener.callback = nullptr;
    }
    /// @return true when at least one callback is subscribed
    bool HasSubscribers() const {
        return std::any_of(_listeners.begin(), _listeners.end(),
                           [](const Listener& l) { return bool(l.callback); });
    }

    // raising
    /// Call every callback in subscription order, also those added during the walk. Exceptions are logged
    /// and never reach the caller.
    void Invoke(Args... args) {
        ++_depth;
        for (std::size_t i = 0; i < _listeners.size(); ++i) {
            if (!_listeners[i].callback) continue;
            const Callback callback = _listeners[i].callback; // the list may grow while it runs
            try {
                callback(args...);
            } catch (const std::exception& e) {
                engine::Log::error("Exception in a subscriber of " + _name + ": " + e.what());
            } catch (...) {
                engine::Log::error("Unknown exception in a subscriber of " + _name);
            }
        }
        if (--_depth == 0) std::erase_if(_listeners, [](const Listener& l) { return !l.callback; });
    }

    /// @return the name used in error messages
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

  private:
    struct Listener {
        Token token;
        Callback callback;
    };

    std::string _name;
    std::vector<Listener> _listeners;
    Token _nextToken = 1;
    int _depth = 0; ///< walks in progress; entries are erased only by the outermost
};

} // namespace Zemra
