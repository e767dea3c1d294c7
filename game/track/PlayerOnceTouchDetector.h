#pragma once

#include "engine/core/Event.h"
#include "game/gameplay/OncePlayerInteractor.h"

namespace Zemra {

/// Raises Detected at the first touch of the stick.
class PlayerOnceTouchDetector : public OncePlayerInteractor {
  public:
    engine::Event<> Detected;
    void OnPlayer(Gameplay::Player* player) override;
};

} // namespace Zemra
