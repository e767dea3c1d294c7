#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zemra {

/// On the win window: counts the money won up from 0 when the window opens, then punches the icon.
class GainedMoneyLabel : public engine::Component {
  public:
    engine::Ref<engine::Transform> _icon; ///< the money icon punched when the count ends

    void onEnable() override;
    bool wantsTicks() const override { return false; }

  private:
    float _shown = 0.0f;
};

} // namespace Zemra
