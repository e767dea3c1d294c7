/*
 * Handles the stick reaching a reward block: it passes the multiplier to the level's reward, fades
 * the label and shows the effect. The label is looked up lazily through Label, so start and
 * Finish::start can run in either order.
 */
#include "game/track/FinishMultiplier.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "game/animation/GraphicFade.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/track/LevelReward.h"
#include "game/utilities/ActivationSugar.h"

#include <fmt/format.h>

namespace Zemra {

std::string FinishMultiplier::ShortDecimal(float value) {
    return fmt::format("{}", value);
}

engine::TextLabel* FinishMultiplier::Label() {
    if (!_labelLooked) {
        // Set before the search, so a block without a label is searched only once.
        _labelLooked = true;
        _label = getComponentInChildren<engine::TextLabel>(true);
        if (engine::TextLabel* label = _label.get()) label->text = "x" + ShortDecimal(_multiplier);
    }
    return _label.get();
}

void FinishMultiplier::start() {
    Label();
}

void FinishMultiplier::OnPlayer(Gameplay::Player*) {
    // Assigned, not multiplied: after blocks of 2 and then 3 the level's multiplier is 3.
    if (LevelReward* reward = gameObject().world().findFirst<LevelReward>()) reward->multiplier = _multiplier;
    Gameplay::GameplaySettings* s = Gameplay::GameplaySettings::Instance();
    if (engine::TextLabel* label = Label(); label && s) {
        s->finish.multiplierLabelFadeOut.Play(label->transform());
        Animations::FadeGraphic(*label, s->finish.multiplierLabelFinishAlpha,
                                s->finish.multiplierLabelFadeOut.duration);
    }
    Utilities::ActivationSugar::On(_effect.get());
}

} // namespace Zemra
