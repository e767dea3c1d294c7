#pragma once
// The size of the screen in pixels (the window's drawable, or 540 x 960 headless).

#include <glm/vec2.hpp>

namespace engine {

class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static glm::ivec2 size();
    static int width() { return size().x; }
    static int height() { return size().y; }
    /// Set by the window when its drawable changes.
    static void setSize(glm::ivec2 size);
};

} // namespace engine
