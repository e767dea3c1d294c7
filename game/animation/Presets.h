#pragma once
// The tween presets: a move, a scale, a rotation and a jump, each a small record a designer fills in
// that plays one tween on a transform.

#include "game/animation/Jump.h"
#include "game/animation/Move.h"
#include "game/animation/Rotation.h"
#include "game/animation/Scale.h"
