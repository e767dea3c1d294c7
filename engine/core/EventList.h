#pragma once
// An event list: callbacks configured in a scene (target object, component type, named operation)
// plus callbacks that code adds.

#include "engine/core/Reflect.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class EventList {
  public:
    struct Entry {
        Ref<SceneObject> target;
        std::string component; ///< registered class name (a base class name works too)
        std::string operation; ///< registered operation of that class
    };

    /// Call the configured entries in order, then the added callbacks. A missing target or unknown
    /// operation is logged as an error and skipped; an exception from one call is logged and the rest run.
    void invoke() const;
    /// Add a callback after the others. @return a token for removeListener()
    std::size_t addListener(std::function<void()> callback) {
        listeners_.push_back({++lastToken_, std::move(callback)});
        return lastToken_;
    }
    /// Remove the callback that addListener() gave this token; unknown tokens are ignored.
    void removeListener(std::size_t token) {
        std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size() + listeners_.size(); }

  private:
    std::vector<Entry> entries_;
    struct Listener {
        std::size_t token;
        std::function<void()> callback;
    };
    std::vector<Listener> listeners_;
    std::size_t lastToken_ = 0;
};

/// Event lists in assets: [{"target": {"ref": "id"}, "component": "ZButton", "operation": "Click"}, ...]
template <> struct Codec<EventList> { static void read(const Json& j, EventList& out, ReadContext& ctx); };

} // namespace engine
