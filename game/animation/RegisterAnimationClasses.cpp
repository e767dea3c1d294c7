#include "game/animation/RegisterAnimationClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/animation/TweenSettings.h"

namespace Zemra::Animations {

void RegisterAnimationClasses() {
    engine::SettingsBuilder<TweenSettings>("TweenSettings")
        .field("UIPunch", &TweenSettings::UIPunch)
        .field("GameplayPunch", &TweenSettings::GameplayPunch)
        .field("UIShake", &TweenSettings::UIShake)
        .field("GameplayShake", &TweenSettings::GameplayShake);
}

} // namespace Zemra::Animations
