#pragma once

#include "game/gameplay/Unit.h"

namespace Zemra::Gameplay {

/// A character that works against the player.
class Enemy : public Unit {};

} // namespace Zemra::Gameplay
