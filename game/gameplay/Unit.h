#pragma once

#include "engine/core/Component.h"

namespace Zemra::Gameplay {

/// Base of the characters.
class Unit : public engine::Component {};

} // namespace Zemra::Gameplay
