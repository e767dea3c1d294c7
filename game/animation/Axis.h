#pragma once
// One world axis, for components that act along or about a single axis.

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace Zemra::Common {

enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

/// @return the vector with `value` on the axis and 0 on the other two (all 0 for an unknown axis)
inline glm::vec3 AxisVector(Axis axis, float value) {
    switch (axis) {
    case Axis::X:
        return {value, 0, 0};
    case Axis::Y:
        return {0, value, 0};
    case Axis::Z:
        return {0, 0, value};
    }
    return glm::vec3(0);
}

} // namespace Zemra::Common

template <> struct engine::EnumNames<Zemra::Common::Axis> {
    static std::vector<std::pair<const char*, Zemra::Common::Axis>> values() {
        using Zemra::Common::Axis;
        return {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}};
    }
};
