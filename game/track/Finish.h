#pragma once

#include "game/gameplay/OncePlayerInteractor.h"

namespace Zemra {

/// The finish line: at the first touch of the stick it tells the player that the line was crossed.
class Finish : public OncePlayerInteractor {
  public:
    /// @return true once the stick has touched the line
    bool IsPlayerCrossed() const { return isObjectInside; }
    void OnPlayer(Gameplay::Player* player) override;
    /// Stack the labels of the multiplier blocks in its hierarchy: the k-th labelled block's label
    /// rises by k × moneyLabelUpOffset. The blocks' labels are found here, whichever first frame
    /// runs first.
    void start() override;
};

} // namespace Zemra
