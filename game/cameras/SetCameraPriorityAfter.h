#pragma once
// Sets the priority of the virtual camera on its object a while after the first frame.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Zemra {

class SetCameraPriorityAfter : public engine::Component {
  public:
    int _priority = 0;
    float _after = 0; ///< seconds of game time after the first frame

    void start() override;
    bool wantsTicks() const override { return false; }

  private:
    engine::Routine SetPriorityLater();
};

} // namespace Zemra
