#include "engine/log/Log.h"
#include "engine/ui/Graphic.h"
#include "game/animation/FadeoutLifetimer.h"
#include "game/animation/GraphicFade.h"
#include "game/health/HealthSugar.h"
#include "game/utilities/ZMath.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zemra::Common {

void Lifetimer::onEnable() {
    if (glm::length(lifetime) < 0.00001f) return;
    _calculatedLifetime = Utilities::ZMath::RandomFloat(lifetime);
    Utilities::HealthSugar::KillSelf(gameObject(), _calculatedLifetime, false);
}

void FadeoutLifetimer::awake() {
    if (!getComponent<engine::Graphic>())
        engine::Log::error(
            fmt::format("FadeoutLifetimer on \"{}\" has no UI graphic to fade; it only ends its object",
                        gameObject().name()));
}

void FadeoutLifetimer::start() {
    startRoutine(FadeAfterDelay());
}

engine::Routine FadeoutLifetimer::FadeAfterDelay() {
    co_await engine::WaitSeconds{startFadeoutTime};
    FadeOut();
}

void FadeoutLifetimer::FadeOut() {
    engine::Graphic* graphic = getComponent<engine::Graphic>();
    // Nothing to fade, or an object that lives on: it stays as it is.
    if (!graphic || CalculatedLifetime() <= 0) return;
    // A fade time at or past the lifetime leaves no time to fade: the graphic turns transparent at once.
    Animations::FadeGraphic(*graphic, 0, std::max(CalculatedLifetime() - startFadeoutTime, 0.0f));
}

} // namespace Zemra::Common
