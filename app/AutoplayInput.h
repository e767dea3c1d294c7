#pragma once
// --autoplay: the autopilot's pointer becomes the frame's input, right after the frame's own input.

#include "engine/core/World.h"
#include "game/autoplay/Autopilot.h"

namespace stickrun {

class AutoplayInput : public engine::System {
  public:
    void frameStart() override;
    int order() const override { return -99; } ///< after the window's or the script's input (-100)
    /// @return the autopilot that plays
    const Zemra::Autoplay::Autopilot& autopilot() const { return autopilot_; }

  private:
    Zemra::Autoplay::Autopilot autopilot_;
};

} // namespace stickrun
