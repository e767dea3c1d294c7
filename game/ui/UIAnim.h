#pragma once

#include "engine/core/Component.h"
#include "game/ui/UIEvent.h"

namespace Zemra::UI {

/// A button's feedback: a positive tween towards the pressed or hovered look, a negative one back.
class UIAnim : public engine::Component {
  public:
    UIEvent eventType = UIEvent::Click;
    float duration = 0.2f; ///< seconds of every tween built

    bool IsButtonRequired() const { return int(eventType) < 2; }

    /// Adds Positive and Negative to the ZButton's lists of the event pair (each enable adds them again).
    void onEnable() override;
    bool wantsTicks() const override { return false; }

  protected:
    virtual void Positive() = 0;
    virtual void Negative() = 0;
};

} // namespace Zemra::UI
