#pragma once

#include "game/gameplay/OncePlayerInteractor.h"

namespace Zemra {

/// The finish line: at the first touch of the stick it tells the player that the line was crossed.
class Finish : public OncePlayerInteractor {
  public:
    /// @return true once the stick has touched the line
    bool IsPlayerCrossed() const { return isObjectInside; }
    void OnPlayer(Gameplay::Player* player) override;
};

} // namespace Zemra
