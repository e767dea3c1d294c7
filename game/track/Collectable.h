#pragma once
// The base of the items the player collects: picked once, kept a moment for the pick effect, then killed.

#include "engine/core/Component.h"
#include "game/track/ICollectable.h"

namespace Zemra::Gameplay {

class Collectable : public engine::Component, public ICollectable {
  public:
    /// Seconds between the pick and the kill through HealthSugar; a negative value keeps the item.
    float _lifeTimeAfterPick = 1;

    /// @return true once picked
    bool IsPicked() const override { return _isPicked; }
    /// Mark the item picked, schedule its kill, then let the item act (OnPick). Throws
    /// InvalidOperationError "Already picked!" for an item picked before, changing nothing.
    void Pick(engine::SceneObject& owner) override;

    bool wantsTicks() const override { return false; }

  protected:
    /// What the item does when picked by owner.
    virtual void OnPick(engine::SceneObject& owner) = 0;

  private:
    bool _isPicked = false;
};

} // namespace Zemra::Gameplay
