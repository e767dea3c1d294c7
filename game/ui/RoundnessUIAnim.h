#pragma once

#include "engine/core/Ref.h"
#include "game/ui/UIAnim.h"

#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class RoundedImage;
}

namespace Zemra::UI {

/// Changes the corner radius of rounded images while pressed or hovered.
class RoundnessUIAnim : public UIAnim {
  public:
    float to = 12.0f; ///< the corner radius of the pressed look
    std::vector<engine::Ref<engine::RoundedImage>> targets;
    glm::vec4 originalRadius{0.0f}; ///< the first target's radii, captured at creation

    void awake() override;

  protected:
    void Positive() override;
    void Negative() override;

  private:
    /// Tween every corner of every target from its first corner's radius to endValue.
    void Animate(float endValue);
};

} // namespace Zemra::UI
