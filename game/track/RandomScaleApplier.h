#pragma once
// Gives an object a random size on its first frame.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Zemra::Gameplay {

class RandomScaleApplier : public engine::Component {
  public:
    glm::vec2 _scaleRange{0.0f}; ///< the factor is drawn in [x, y]
    bool _isRelative = false;    ///< multiply the current scale instead of (1, 1, 1)

    /// First-frame hook: the same drawn factor on all three axes.
    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Gameplay
