#include "game/animation/TweenSugar.h"

#include "engine/tweening/ObjectTweens.h"
#include "game/animation/TweenSettings.h"

namespace Zemra::Utilities {

namespace {
/// The asset, or the class defaults when it cannot be loaded (SingletonData has logged why), so that
/// the feedback still shows.
const Animations::TweenSettings& Settings() {
    if (const Animations::TweenSettings* s = Animations::TweenSettings::Instance()) return *s;
    static const Animations::TweenSettings defaults;
    return defaults;
}
} // namespace

engine::TweenHandle TweenSugar::Punch(engine::Transform& target, const Animations::PunchData& data) {
    return engine::ObjectTweens::punchScale(target, glm::vec3(data.amplitude), data.duration, data.vibrato,
                                            data.elasticity)
        .setEase(data.ease);
}

engine::TweenHandle TweenSugar::PunchUI(engine::Transform& target) {
    return Punch(target, Settings().UIPunch);
}
engine::TweenHandle TweenSugar::PunchGameplay(engine::Transform& target) {
    return Punch(target, Settings().GameplayPunch);
}

engine::TweenHandle TweenSugar::Shake(engine::Transform& target, const Animations::ShakeData& data) {
    return engine::ObjectTweens::shakePosition(target, glm::vec3(data.amplitude), data.duration, data.vibrato,
                                               data.randomness, true)
        .setEase(data.ease);
}

engine::TweenHandle TweenSugar::ShakeUI(engine::Transform& target) {
    return Shake(target, Settings().UIShake);
}
engine::TweenHandle TweenSugar::ShakeGameplay(engine::Transform& target) {
    return Shake(target, Settings().GameplayShake);
}

} // namespace Zemra::Utilities
