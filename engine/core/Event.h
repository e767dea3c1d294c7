#pragma once
// A multicast event: callers subscribe callbacks and unsubscribe them by the token they got.

#include "engine/log/Log.h"

#include <functional>
#include <vector>

namespace engine {

/// A list of callbacks taking Args, called in subscription order. Not thread-safe; copying copies the
/// callbacks and tokens.
template <class... Args> class Event {
  public:
    /// What subscribers give; the arguments are passed by value to each.
    using Callback = std::function<void(Args...)>;
    /// Identifies one subscription; tokens start at 1 and are never reused by an event.
    using Token = int;

    /// Add a callback. @return the token that removes it again
    Token subscribe(Callback callback) {
        Token t = nextToken_++;
        listeners_.push_back({t, std::move(callback)});
        return t;
    }
    /// Remove the callback with this token (unknown tokens are ignored); safe during invoke: a removed
    /// callback that has not run yet in that call is skipped.
    void unsubscribe(Token token) {
        for (auto& l : listeners_)
            if (l.token == token) l.callback = nullptr;
    }
    /// @return true when at least one callback is subscribed
    bool hasSubscribers() const {
        for (const auto& l : listeners_)
            if (l.callback) return true;
        return false;
    }
    /// Call every callback in subscription order. Callbacks added during the call are called too;
    /// removed ones are skipped. An exception from a callback propagates to the caller at once.
    void invoke(Args... args) {
        ++depth_;
        struct Guard {
            Event* e;
            ~Guard() {
                if (--e->depth_ == 0) e->compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (!listeners_[i].callback) continue;
            Callback cb = listeners_[i].callback; // copy: the list may grow while it runs
            cb(args...);
        }
    }
    /// Same as invoke.
    void operator()(Args... args) { invoke(args...); }
    /// Remove every callback (their tokens are then unknown).
    void clear() { listeners_.clear(); }

  private:
    struct Listener {
        Token token;
        Callback callback;
    };
    void compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.callback; });
    }
    std::vector<Listener> listeners_;
    Token nextToken_ = 1;
    int depth_ = 0;
};

} // namespace engine
