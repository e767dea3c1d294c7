#pragma once

#include "game/gameplay/OnceObjectInteractorBase.h"

namespace Zemra::Gameplay {
class Player;
}

namespace Zemra {

/// Reacts once to the first touch of the player's stick (an object with a PlayerCollider).
class OncePlayerInteractor : public OnceObjectInteractorBase {
  public:
    /// The reaction, given the scene's one Player (null when the scene has none).
    virtual void OnPlayer(Gameplay::Player* player) = 0;
    void CheckInteraction(engine::SceneObject& other) override;
};

} // namespace Zemra
