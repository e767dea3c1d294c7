/*
 * Switches a model between animation and physics by toggling its animator, clip player and ragdoll
 * bodies together.
 */
#include "game/track/Doll.h"

#include "engine/animation/components/Animator.h"
#include "engine/animation/components/ClipPlayer.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/gameplay/GameplaySettings.h"

namespace Zemra {

void Doll::IsDoll(bool value) {
    if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(!value);
    if (auto* player = getComponent<engine::ClipPlayer>()) player->setEnabled(!value);
    Gameplay::GameplaySettings* s = Gameplay::GameplaySettings::Instance();
    // Only bodies on this layer are switched, so others under the model keep their state. Without
    // settings the layer compared against is -1.
    const int ragdollLayer = s ? engine::Layers::fromName(s->passengers.layer) : -1;
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>(true))
        if (body->gameObject().layer() == ragdollLayer) body->setKinematic(!value);
}

} // namespace Zemra
