#pragma once
// Which engine tick drives a component that can run in any of them (followers, rotators).

#include "engine/core/Reflect.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Zemra::Common {

enum class UpdateType : std::int32_t {
    FrameTick = 0,   ///< the frame tick
    PhysicsTick = 1, ///< the physics tick
    LateTick = 2,    ///< the late tick
};

} // namespace Zemra::Common

template <> struct engine::EnumNames<Zemra::Common::UpdateType> {
    static std::vector<std::pair<const char*, Zemra::Common::UpdateType>> values() {
        using Zemra::Common::UpdateType;
        return {{"FrameTick", UpdateType::FrameTick},
                {"PhysicsTick", UpdateType::PhysicsTick},
                {"LateTick", UpdateType::LateTick}};
    }
};
