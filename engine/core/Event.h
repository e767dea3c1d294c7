#pragma once
// A multicast event: callers subscribe callbacks and unsubscribe them by the token they got. A named
// event is guarded: a callback that throws is logged and the others still run.

#include "engine/log/Log.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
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

    /// An event whose callbacks' exceptions propagate to the caller of invoke.
    Event() = default;
    /// A guarded event: a callback that throws is logged as "Exception in a subscriber of NAME: WHAT"
    /// (or "Unknown exception in a subscriber of NAME") and the walk goes on with the next one.
    explicit Event(std::string name) : name_(std::move(name)) {}

    /// Add a callback (an empty one is ignored). @return the token that removes it again
    Token subscribe(Callback callback) {
        Token t = nextToken_++;
        if (callback) listeners_.push_back({t, std::move(callback)});
        return t;
    }
    /// Remove the callback with this token (unknown tokens are ignored). Safe during a walk: the removed
    /// callback is not called any more in it.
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
    /// removed ones are skipped. An exception from a callback propagates to the caller at once, unless
    /// the event is guarded (named): then it is logged and the next callback runs.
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
            if (!name_) {
                cb(args...);
                continue;
            }
            try {
                cb(args...);
            } catch (const std::exception& e) {
                Log::error("Exception in a subscriber of " + *name_ + ": " + e.what());
            } catch (...) {
                Log::error("Unknown exception in a subscriber of " + *name_);
            }
        }
    }
    /// Same as invoke.
    void operator()(Args... args) { invoke(args...); }
    /// Remove every callback.
    void clear() { listeners_.clear(); }
    /// @return the name a guarded event gives in error messages (empty for an unguarded one)
    const std::string& name() const {
        static const std::string none;
        return name_ ? *name_ : none;
    }
    /// Name the event, which also makes it guarded.
    void setName(std::string name) { name_ = std::move(name); }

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
    int depth_ = 0; ///< walks in progress; entries are erased only by the outermost
    std::optional<std::string> name_;
};

} // namespace engine
