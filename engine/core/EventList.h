#pragma once
// An event list: callbacks configured in a scene (target object, component type, named operation)
// plus callbacks that code adds.

#include "engine/core/Reflect.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Configured entries (read from scene files) plus listeners added by code; invoke calls both.
class EventList {
  public:
    /// One configured call: the operation of the first matching component on the target object.
    struct Entry {
        Ref<SceneObject> target; ///< reads empty once the object is removed (the entry is then skipped)
        std::string component;   ///< registered class name (a base class name works too)
        std::string operation;   ///< registered operation of that class
    };

    /// Call the configured entries in order, then the added callbacks. Each entry calls its operation
    /// on the first live component of its class (or a derived one) on the target, enabled or not. A
    /// missing target, component or operation is logged as an error and skipped; an exception from an
    /// entry, or a std::exception from a listener, is logged and the rest run. Listeners added or
    /// removed while the listeners run take effect on the next call.
    void invoke() const;
    /// Add a callback that invoke calls after the entries, in the order added.
    /// @return a token for removeListener()
    std::size_t addListener(std::function<void()> callback) {
        listeners_.push_back({++lastToken_, std::move(callback)});
        return lastToken_;
    }
    /// Remove the callback that addListener() gave this token; unknown tokens are ignored.
    void removeListener(std::size_t token) {
        std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
    }
    /// Remove every callback added by code; the configured entries stay.
    void removeAllListeners() { listeners_.clear(); }
    /// @return the configured entries, to read or change
    std::vector<Entry>& entries() { return entries_; }
    /// @return the configured entries
    const std::vector<Entry>& entries() const { return entries_; }
    /// @return the number of configured entries plus added callbacks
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
template <> struct Codec<EventList> {
    /// Replace out's entries with the array's. @throws FieldError when j is not an array; a bad entry
    /// (shape, unknown class or operation) is reported through ctx.error and left with no target.
    static void read(const Json& j, EventList& out, ReadContext& ctx);
};

} // namespace engine
