#pragma once

#include <cstdint>

namespace Zemra::UI {

/// Which pair of button events drives a feedback animation.
enum class UIEvent : std::int32_t {
    Click = 0, ///< positive on pointer down, negative on pointer up
    Hover = 1  ///< positive on pointer enter, negative on pointer exit
};

} // namespace Zemra::UI
