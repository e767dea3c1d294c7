#pragma once

#include "game/track/OncePlayerInteractor.h"

namespace Zemra {

/// The finish line: crossed from the first touch of the stick on.
class Finish : public OncePlayerInteractor {
public:
    bool IsPlayerCrossed() const { return isObjectInside; }
    void OnPlayer(Gameplay::Player* player) override {}
};

} // namespace Zemra
