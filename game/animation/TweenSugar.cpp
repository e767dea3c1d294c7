/*
 * Plays scale punches and position shakes on a transform, and restarts an object's tween
 * animations by class name. The UI and gameplay variants fetch their values from the shared
 * settings and pass them to Punch or Shake, where the reduced-motion choice is checked, so it
 * covers presets and custom data alike.
 */
#include "game/animation/TweenSugar.h"

#include "engine/core/ClassRegistry.h"
#include "engine/log/Log.h"
#include "engine/tween/components/ObjectTweens.h"
#include "game/animation/TweenSettings.h"
#include "game/animation/ZAnimation.h"
#include "game/core/PlayerSettings.h"

#include <fmt/format.h>

namespace Zemra::Utilities {

namespace {
/// The asset, or the class defaults when it cannot be loaded (SingletonData has logged why), so that
/// the feedback still shows.
const Animations::TweenSettings& Settings() {
    if (const Animations::TweenSettings* s = Animations::TweenSettings::Instance()) return *s;
    // Built once, at the first failed lookup. Its punches are visible, but its shakes have zero
    // duration. The asset is still tried first on each call.
    static const Animations::TweenSettings defaults;
    return defaults;
}
} // namespace

void TweenSugar::RestartTween(const engine::Ref<engine::SceneObject>& target, const std::string& id) {
    engine::SceneObject* object = target.get();
    if (!object) {
        engine::Log::error(
            fmt::format("You tried to restart the tween \"{}\" of a missing object; nothing restarts", id));
        return;
    }
    int restarted = 0;
    for (Animations::ZAnimation* animation : object->getComponents<Animations::ZAnimation>()) {
        // typeid on the dereferenced pointer gives the component's actual class, not ZAnimation,
        // so the lookup finds the subclass's own entry.
        const engine::ClassInfo* info = engine::ClassRegistry::find(typeid(*animation));
        // A component whose class is not registered is skipped and does not count as restarted.
        if (!info || !engine::ClassRegistry::isA(*info, id)) continue;
        // False keeps a tween that is still active and rewinds it; one that is no longer active is
        // built anew.
        animation->Restart(false);
        ++restarted;
    }
    if (restarted == 0)
        engine::Log::error(
            fmt::format("You tried to restart the tween \"{}\" of \"{}\", but it has no such tween "
                        "animation; nothing restarts",
                        id, object->name()));
}

engine::TweenHandle TweenSugar::Punch(engine::Transform& target, const Animations::PunchData& data) {
    // The empty handle means no tween was made, so a caller that waits on or chains from the
    // result must allow for that.
    if (PlayerSettings::ReducedMotion()) return {}; // the player turned punches and shakes off
    // An amplitude of 0.2 on a scale of 1 swings towards 1.2 on each axis.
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
    if (PlayerSettings::ReducedMotion()) return {};
    // The last argument, true, asks for the fade-out.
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
