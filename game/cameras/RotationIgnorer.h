#pragma once
// Follows the position of the parent it had at its first frame, but not that parent's rotation.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace Zemra {

class RotationIgnorer : public engine::Component {
  public:
    void start() override;
    void update() override;

  private:
    engine::Ref<engine::Transform> _target;
    glm::vec3 _originalSwift{0.0f}; ///< the local position under the parent at the first frame
};

} // namespace Zemra
