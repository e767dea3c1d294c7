#pragma once
// A tween of a UI graphic's colour alpha, dropped when the graphic goes.

#include "engine/tween/TweenHandle.h"

namespace engine {
class Graphic;
}

namespace Zemra::Animations {

/// Fade the graphic's alpha to `alpha` over `duration` seconds (0 or less: at once, on the next step).
/// @return the tween
engine::TweenHandle FadeGraphic(engine::Graphic& graphic, float alpha, float duration);

} // namespace Zemra::Animations
