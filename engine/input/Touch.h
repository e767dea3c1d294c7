#pragma once
// One finger on the screen and its phase within a frame, as InputState reports them.

#include <glm/vec2.hpp>

namespace engine {

/// Where a touch is in its life during the current frame.
enum class TouchPhase {
    Began,      ///< the finger went down this frame
    Moved,      ///< the finger moved this frame
    Stationary, ///< the finger is down and did not move this frame
    Ended,      ///< the finger lifted this frame; the touch is gone next frame
    Cancelled   ///< the system took the touch away this frame; the touch is gone next frame
};

/// One finger on the screen, as seen in the current frame.
struct Touch {
    int id = 0;               ///< stable while the finger is down; 0 is the pointer touch
    glm::vec2 position{0.0f}; ///< screen pixels, origin bottom-left, y up
    glm::vec2 delta{0.0f};    ///< movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

/// @return "Began", "Moved", "Stationary", "Ended" or "Cancelled" (the enumerator's name)
const char* touchPhaseName(TouchPhase phase);

} // namespace engine
