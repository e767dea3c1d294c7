#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Routine.h"

#include <glm/vec2.hpp>

namespace Zemra::Common {

/// Invokes its list once per scene load, a random time of delay.x .. delay.y seconds of game time after
/// its first frame.
class DoActionOnStart : public engine::Component {
  public:
    engine::EventList action;
    glm::vec2 delay{0.0f, 0.0f};

    void start() override;
    bool wantsTicks() const override { return false; }

  private:
    engine::Routine Run();
};

} // namespace Zemra::Common
