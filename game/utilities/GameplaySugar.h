#pragma once
// Type tests on contacts and layer masks.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/components/Collider.h"

#include <cstdint>

namespace Zemra::Utilities {

class GameplaySugar {
  public:
    /// @return true when the object itself (not a parent or child) carries a T
    template <class T> static bool Is(const engine::SceneObject& object) {
        return object.getComponent<T>() != nullptr;
    }
    template <class T> static bool Is(const engine::Collider& collider) {
        return Is<T>(collider.gameObject());
    }
    template <class T> static bool Is(const engine::Collision& collision) {
        return Is<T>(*collision.gameObject);
    }
    /// @return the index of the highest set bit of the mask read as 32 unsigned bits (bit 31 gives
    /// layer 31); -1 when no bit is set
    static std::int32_t ToLayer(std::uint32_t mask) {
        std::int32_t layer = -1;
        while (mask != 0) {
            ++layer;
            mask >>= 1;
        }
        return layer;
    }
    static std::int32_t ToLayer(std::int32_t mask) { return ToLayer(static_cast<std::uint32_t>(mask)); }
    static std::int32_t ToLayer(engine::LayerMask mask) { return ToLayer(mask.value); }
};

} // namespace Zemra::Utilities
