#pragma once
// The game reads easing fields through the engine's list of curve names.

#include "engine/tween/EaseNames.h"
