/*
 * Reports the crossing of the line to the player and, at the start, spreads the multiplier labels
 * upward.
 */
#include "game/track/Finish.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/track/FinishMultiplier.h"

namespace Zemra {

void Finish::OnPlayer(Gameplay::Player* player) {
    if (player) player->OnFinishCrossed();
}

void Finish::start() {
    Gameplay::GameplaySettings* settings = Gameplay::GameplaySettings::Instance();
    const float step = settings ? settings->finish.moneyLabelUpOffset : 0.0f;
    float s = 0.0f;
    for (FinishMultiplier* block : gameObject().getComponentsInChildren<FinishMultiplier>(true)) {
        engine::TextLabel* label = block->Label();
        // A block without a label does not use up a step: with a step of 2, the first three
        // labelled blocks rise by 0, 2 and 4.
        if (!label) continue;
        glm::vec3 p = label->transform().position();
        label->transform().setPosition({p.x, p.y + s, p.z});
        s += step;
    }
}

} // namespace Zemra
