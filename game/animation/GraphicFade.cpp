#include "game/animation/GraphicFade.h"

#include "engine/tween/components/ObjectTweens.h"
#include "engine/ui/Graphic.h"

namespace Zemra::Animations {

engine::TweenHandle FadeGraphic(engine::Graphic& graphic, float alpha, float duration) {
    engine::Graphic* g = &graphic; // the target's liveness check runs before every use
    return engine::Tweens::to<float>([g] { return g->alpha(); }, [g](const float& a) { g->setAlpha(a); },
                                     alpha, duration, engine::targetOf(graphic));
}

} // namespace Zemra::Animations
