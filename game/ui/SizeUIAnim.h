#pragma once

#include "game/ui/UIAnim.h"

namespace Zemra::UI {

/// Shrinks the button while pressed (or hovered) and grows it back.
class SizeUIAnim : public UIAnim {
  public:
    float from = 1.0f; ///< the resting uniform scale
    float to = 0.9f;   ///< the pressed uniform scale
    bool _isRelative = false;

  protected:
    void Positive() override;
    void Negative() override;
};

} // namespace Zemra::UI
