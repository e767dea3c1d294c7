#pragma once
// The player: owns the stick of pieces and decides the end of the run.

#include "game/gameplay/Unit.h"

namespace Zemra::Gameplay {

class Player : public Unit {
public:
};

} // namespace Zemra::Gameplay
