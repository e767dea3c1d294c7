#pragma once
// When an animation component starts by itself.

#include "engine/core/Reflect.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Zemra::Animations {

enum class AnimationPlayMode : std::int32_t {
    PlayOnStart = 0,   ///< in its first frame
    PlayOnVisible = 1, ///< the first time a renderer of its object is seen by a camera
    PlayByScript = 2,  ///< only when Play, Restart or Stop is called
};

} // namespace Zemra::Animations

template <> struct engine::EnumNames<Zemra::Animations::AnimationPlayMode> {
    static std::vector<std::pair<const char*, Zemra::Animations::AnimationPlayMode>> values() {
        using Zemra::Animations::AnimationPlayMode;
        return {{"PlayOnStart", AnimationPlayMode::PlayOnStart},
                {"PlayOnVisible", AnimationPlayMode::PlayOnVisible},
                {"PlayByScript", AnimationPlayMode::PlayByScript}};
    }
};
