#pragma once
// Moves an object by a random offset on its first frame.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace Zemra::Gameplay {

class RandomSwiftApplier : public engine::Component {
  public:
    float _amplitude = 0;  ///< world units: each offset component is drawn in [-amplitude, amplitude]
    glm::vec3 _axes{1.0f}; ///< per-axis factor of the offset

    /// First-frame hook: world position += the drawn offset.
    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Gameplay
