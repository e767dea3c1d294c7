#pragma once

#include "engine/core/Component.h"

namespace Zemra::Gameplay {

/// Base of the characters.
class Unit : public engine::Component {};

/// A character that works against the player.
class Enemy : public Unit {};

} // namespace Zemra::Gameplay
