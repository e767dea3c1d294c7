#pragma once
// Collects the items its object touches (on the player).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Zemra::Gameplay {

class CollectablesPicker : public engine::Component {
  public:
    /// Raised after each pick with the picker's own object.
    engine::Event<engine::SceneObject&> Picked;

    /// Picks the collectable on the other collider's object unless it has none or is already picked.
    void onTriggerEnter(engine::Collider& other) override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Gameplay
