#pragma once
// A cure bonus: heals the picker's Health.

#include "game/track/Collectable.h"

namespace Zemra {

class InstantCureBonus : public Gameplay::Collectable {
  public:
    float _healPoints = 0; ///< the points healed

  protected:
    /// Heal the Health on owner by _healPoints (its errors pass through: "Heal points should be positive!").
    /// An owner without a Health is not healed; that is logged as an error.
    void OnPick(engine::SceneObject& owner) override;
};

} // namespace Zemra
