#include "game/gameplay/PickableStickPiece.h"

#include "engine/core/Transform.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/tween/components/ObjectTweens.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/utilities/ActivationSugar.h"

namespace Zemra {

using Gameplay::GameplaySettings;

void PickableStickPiece::OnPlayer(Gameplay::Player* player) {
    GameplaySettings* s = GameplaySettings::Instance();
    if (s && s->pickups.sticksPointsEnabled) ShowPickupLabel();
    // The piece's mesh sits on a child (the piece itself is unscaled, so its rider is not skewed); the
    // pick label, the other child with a mesh, is inactive until the pick or already gone.
    if (!_isFirst && s)
        if (auto* filter = getComponentInChildren<engine::MeshFilter>())
            filter->mesh = s->player.middleStickMesh;
    // A piece without a pick label still joins the stick.
    if (player) player->AddPiece(transform());
}

void PickableStickPiece::ShowPickupLabel() {
    engine::SceneObject* label = _pickEffect.get();
    Utilities::ActivationSugar::On(label);
    if (!label) return; // a piece without a label is still picked
    label->transform().setParent(nullptr, true);
    engine::ObjectTweens::move(label->transform(), {0, 1, 1}, 0.5f).setRelative();
}

} // namespace Zemra
