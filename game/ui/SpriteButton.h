#pragma once

#include "engine/core/Ref.h"
#include "game/ui/ZButton.h"

#include <glm/vec3.hpp>

namespace engine {
class RectTransform;
class TextLabel;
} // namespace engine

namespace Zemra::UI {

/// A two-layer button: pressed, the face moves onto its shadow and the shadow hides.
class SpriteButton : public ZButton {
  public:
    engine::Ref<engine::RectTransform> foreground; ///< the face
    engine::Ref<engine::RectTransform> background; ///< the shadow under the face
    engine::Ref<engine::TextLabel> text;           ///< optional, moves with the face

    glm::vec3 releasePosition{0.0f}, pressPosition{0.0f};
    engine::Ref<engine::RectTransform> textRect;

    void SetPressed();
    void SetReleased();

    // engine hooks
    void onEnable() override;
    void onDisable() override;

  private:
    std::size_t _downToken = 0, _upToken = 0;
};

} // namespace Zemra::UI
