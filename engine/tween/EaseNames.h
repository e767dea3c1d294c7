#pragma once
// Easing curves in assets under their own names ("Linear", "OutQuad", "InOutSine", ...); the engine
// and the game read easing fields through this one list.

#include "engine/core/Reflect.h"
#include "engine/tween/Ease.h"

#include <utility>
#include <vector>

namespace engine {

/// Every easing field of the game reads through this one list, so scene and settings files write
/// curves exactly as the tween facility names them (or as their number).
template <> struct EnumNames<Ease> {
    static std::vector<std::pair<const char*, Ease>> values() {
        std::vector<std::pair<const char*, Ease>> out;
        out.reserve(kEaseCount);
        for (int i = 0; i < kEaseCount; ++i) {
            const auto curve = static_cast<Ease>(i);
            out.emplace_back(easeName(curve).data(), curve); // the names are literals: zero-terminated
        }
        return out;
    }
};

} // namespace engine
