/*
 * Swaps two bodies so that one is active at a time, and punches the one just shown.
 */
#include "game/ui/Dot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/animation/TweenSugar.h"

namespace Zemra {

void Dot::start() {
    _timeSinceStart = float(engine::Time::time());
}

void Dot::SetIsFilled(bool value) {
    _onBody->setActive(value);
    _offBody->setActive(!value);
    // _timeSinceStart holds a moment, not a duration.
    if (float(engine::Time::time()) - _timeSinceStart >= 0.1f)
        Utilities::TweenSugar::PunchUI((value ? *_onBody : *_offBody).transform());
}

} // namespace Zemra
