#pragma once
// Alpha and pointer hits for a whole branch of UI at once.

#include "engine/core/Component.h"

namespace engine {

/// Multiplies the alpha of every graphic on its object and below it (groups inside groups multiply);
/// without blocksRaycasts nothing in the branch takes pointer hits.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;

    bool wantsTicks() const override { return false; }
};

} // namespace engine
