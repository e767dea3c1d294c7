/*
 * Counts the earned money up from 0 on a label each time the object is enabled, then punches the
 * icon. The reward is read once in onEnable, so a later change does not reach a running count.
 */
#include "game/track/GainedMoneyLabel.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/components/ObjectTweens.h"
#include "engine/ui/TextLabel.h"
#include "game/animation/TweenSugar.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/track/LevelReward.h"
#include "game/utilities/ZMath.h"

namespace Zemra {

void GainedMoneyLabel::onEnable() {
    engine::TextLabel* label = getComponentInChildren<engine::TextLabel>(true);
    LevelReward* reward = gameObject().world().findFirst<LevelReward>();
    const float earned = reward ? reward->CompletionReward() : 0.0f;
    Gameplay::GameplaySettings* s = Gameplay::GameplaySettings::Instance();
    const float duration = s ? s->finish.moneyAnimationDuration : 0.0f;
    // Refs let the callbacks skip a label or icon that is gone by the time they run.
    engine::Ref<engine::TextLabel> shown(label);
    engine::Ref<engine::Transform> icon = _icon;
    // Back to 0, or a second enable would start from the last amount.
    _shown = 0.0f;
    if (label) label->text = "0";
    engine::ObjectTweens::value<float>(
        *this, [this] { return _shown; },
        [this, shown](float v) {
            _shown = v;
            if (engine::TextLabel* l = shown.get()) l->text = std::to_string(Utilities::ZMath::Round(v));
        },
        earned, duration)
        .onComplete([icon] {
            if (engine::Transform* t = icon.get()) Utilities::TweenSugar::PunchUI(*t);
        });
}

} // namespace Zemra
