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
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target && !target->isDestroyed()) handle_ = target->handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// @return the target or null when missing or removed
    T* get() const {
        Entity* e = HandleTable::resolve(handle_);
        return e ? static_cast<T*>(e) : nullptr;
    }
    /// @return true when the target is alive
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    /// @return the target; throws MissingReferenceError when it is missing or removed
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const {
        T* t = get();
        if (!t)
            throw MissingReferenceError("The object of this reference has been destroyed or was never set");
        return *t;
    }
    void reset() { handle_ = {}; }
    Handle handle() const { return handle_; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    Handle handle_{};
};

} // namespace engine
