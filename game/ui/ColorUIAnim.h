#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIAnim.h"

#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class Graphic;
}

namespace Zemra::UI {

/// Tints or dims the button's graphics while pressed or hovered.
class ColorUIAnim : public UIAnim {
  public:
    glm::vec4 to{0.0f, 0.0f, 0.0f, 0.7f};
    bool isAlphaOnly = false;
    bool isRelative = false;
    std::vector<engine::Ref<engine::Graphic>> targetGraphics;
    std::vector<glm::vec4> originalColors; ///< captured at creation, in the order of targetGraphics

    void awake() override;

  protected:
    void Positive() override;
    void Negative() override;
};

} // namespace Zemra::UI
