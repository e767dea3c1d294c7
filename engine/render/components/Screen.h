#pragma once
// The size of the screen in pixels (the window's drawable, or 540 x 960 headless).

#include <glm/vec2.hpp>

namespace engine {

/// One process-wide size, read by cameras and the UI.
class Screen {
  public:
    static constexpr int kDefaultWidth = 540;  ///< pixels, until the window sets a size
    static constexpr int kDefaultHeight = 960; ///< pixels, until the window sets a size
    /// @return width and height in pixels, each at least 1
    static glm::ivec2 size();
    /// @return size().x
    static int width() { return size().x; }
    /// @return size().y
    static int height() { return size().y; }
    /// Set by the window when its drawable changes; each side is raised to at least 1.
    static void setSize(glm::ivec2 size);
};

} // namespace engine
