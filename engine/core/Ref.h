#pragma once
// Weak references to scene objects and components.

#include "engine/core/Errors.h"
#include "engine/core/Handle.h"

#include <string>
#include <type_traits>

namespace engine {

/// A weak, generation-checked reference. Reads empty once its target is removed; dereferencing an
/// empty reference throws MissingReferenceError.
template <class T> class Ref {
  public:
    /// An empty reference.
    Ref() = default;
    /// An empty reference.
    Ref(std::nullptr_t) {}
    /// A reference to target; empty when target is null or already removed.
    Ref(T* target) {
        if (target && !target->isDestroyed()) handle_ = target->handle();
    }
    /// A reference to target; empty when it is already removed.
    Ref(T& target) : Ref(&target) {}
    /// A reference to the target of a reference to a derived type (empty when that one is).
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// @return the target or null when missing or removed
    T* get() const {
        Entity* e = HandleTable::resolve(handle_);
        return e ? static_cast<T*>(e) : nullptr;
    }
    /// @return true when the target is alive
    bool alive() const { return get() != nullptr; }
    /// Same as alive().
    explicit operator bool() const { return alive(); }
    /// @return the target; throws MissingReferenceError when it is missing or removed
    T& operator*() const { return require(); }
    /// @return the target; throws MissingReferenceError when it is missing or removed
    T* operator->() const { return &require(); }
    /// @return the target; throws MissingReferenceError when it is missing or removed
    T& require() const {
        T* t = get();
        if (!t)
            throw MissingReferenceError("The object of this reference has been destroyed or was never set");
        return *t;
    }
    /// Make the reference empty (the target is not affected).
    void reset() { handle_ = {}; }
    /// @return the handle as taken (it may be stale; use get() to test it)
    Handle handle() const { return handle_; }
    /// @return true when both resolve to the same target now (two references to removed targets are equal)
    bool operator==(const Ref& other) const { return get() == other.get(); }
    /// @return true when the target is missing or removed
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// @return true when the reference resolves to other now (a removed target equals null)
    bool operator==(const T* other) const { return get() == other; }

  private:
    Handle handle_{};
};

} // namespace engine
