/*
 * Switches scene objects on or off once IsObjectValid has accepted them; canBeNull decides whether
 * a missing target is skipped or throws. The delayed forms check at once, then schedule a call
 * that captures its own copy of the reference and goes through the immediate On or Off. That
 * second check matters because the object may be destroyed during the wait.
 */
#include "game/utilities/ActivationSugar.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace Zemra::Utilities {

bool ActivationSugar::IsObjectValid(const engine::Ref<engine::SceneObject>& target, bool canBeNull) {
    if (target.alive()) return true;
    if (canBeNull) return false;
    throw engine::ArgumentMissingError(std::string("Argument missing: ") + TargetName);
}

void ActivationSugar::On(const engine::Ref<engine::SceneObject>& target, bool canBeNull) {
    if (IsObjectValid(target, canBeNull)) target->setActive(true);
}

void ActivationSugar::Off(const engine::Ref<engine::SceneObject>& target, bool canBeNull) {
    if (IsObjectValid(target, canBeNull)) target->setActive(false);
}

void ActivationSugar::Reactivate(const engine::Ref<engine::SceneObject>& target, bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    target->setActive(false);
    target->setActive(true);
}

void ActivationSugar::SwitchActivity(const engine::Ref<engine::SceneObject>& target, bool canBeNull) {
    // activeSelf is the object's own flag, so an object hidden only by an inactive parent is
    // switched off here, not on.
    if (IsObjectValid(target, canBeNull)) target->setActive(!target->activeSelf());
}

void ActivationSugar::On(const engine::Ref<engine::SceneObject>& target, float after, bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    engine::Tweens::delayedCall(
        after, [target, canBeNull] { On(target, canBeNull); }, true);
}

void ActivationSugar::Off(const engine::Ref<engine::SceneObject>& target, float after, bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    engine::Tweens::delayedCall(
        after, [target, canBeNull] { Off(target, canBeNull); }, true);
}

void ActivationSugar::Reactivate(const engine::Ref<engine::SceneObject>& target, float delay,
                                 bool canBeNull) {
    if (!IsObjectValid(target, canBeNull)) return;
    // The target stays off for the whole delay, and remains off if the delayed call is cancelled.
    target->setActive(false);
    engine::Tweens::delayedCall(
        delay, [target] { On(target, true); }, true);
}

} // namespace Zemra::Utilities
