#pragma once

#include "engine/core/Ref.h"
#include "game/gameplay/OncePlayerInteractor.h"

#include <functional>

namespace Zemra::Gameplay {
class PlayerMovement;
}

namespace Zemra {

/// A log across the road: the stick hops over it.
class LogFlyObstacle : public OncePlayerInteractor {
  public:
    void start() override;
    void OnPlayer(Gameplay::Player* player) override;
    /// @return the callback that ends a hop: it clears the scene's player's isJumpingOnLog (the
    /// movement is not used)
    static std::function<void()> OnFlyFinish(Gameplay::PlayerMovement* movement = nullptr);

  private:
    engine::Ref<Gameplay::Player> _player;
};

} // namespace Zemra
