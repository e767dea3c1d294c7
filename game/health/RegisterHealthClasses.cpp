/*
 * Registers HealthData, Health and HealthBar with their settings, plus the engine's UI classes
 * that a bar refers to.
 */
#include "game/health/RegisterHealthClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/ui/RegisterUiClasses.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/health/Health.h"
#include "game/health/HealthBar.h"
#include "game/health/HealthData.h"

namespace Zemra::Gameplay {

void RegisterHealthClasses() {
    engine::SettingsBuilder<HealthData>("HealthData").field("maxPoints", &HealthData::maxPoints);
    // _currentPoints has no entry: awake fills it from the maximum, so a new Health starts full.
    engine::ClassBuilder<Health>("Health")
        .field("_maxPoints", &Health::_maxPoints)
        .field("_healthData", &Health::_healthData)
        .field("_hitEffect", &Health::_hitEffect)
        .field("_deathEffect", &Health::_deathEffect)
        .field("IsHealthDataMode", &Health::IsHealthDataMode)
        .field("ParticlesAreEnabled", &Health::ParticlesAreEnabled);
    engine::registerUiClasses(); // a bar's fill and slider are written in the same files
    // slider has no entry because onEnable looks it up on the bar's own object each time.
    engine::ClassBuilder<HealthBar>("HealthBar")
        .field("targetHealth", &HealthBar::targetHealth)
        .field("gradient", &HealthBar::gradient)
        .field("fill", &HealthBar::fill);
}

} // namespace Zemra::Gameplay
