#pragma once
// A coin: adds its cost to the player's money and shows its pick effect.

#include "game/core/DataContainer.h"
#include "game/track/Collectable.h"

namespace Zemra::Gameplay {

class Coin : public Collectable {
  public:
    Coin() { _lifeTimeAfterPick = 1; }

    std::int32_t _cost = 1;                       ///< money added by one coin
    engine::Ref<engine::SceneObject> _pickEffect; ///< switched on at the pick (optional)

    /// Creation hook: takes the money container of the scene's player database (found or created).
    void awake() override;

  protected:
    void OnPick(engine::SceneObject& owner) override;

  private:
    DataContainer<float>* _moneyContainer = nullptr;
};

} // namespace Zemra::Gameplay
