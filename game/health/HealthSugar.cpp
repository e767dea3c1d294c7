/*
 * Ends an object after a delay, by a fatal hit when a Health is found and by plain removal
 * otherwise. Kill looks the Health up at once but leaves the hit to a delayed call, and
 * DealFatalHit then reads the points as they are at that moment. Each path through DealFatalHit
 * ends in either a removal or a call to ApplyDamage.
 */
#include "game/health/HealthSugar.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "game/health/Health.h"

#include <fmt/format.h>

namespace Zemra::Utilities {

namespace {

/// The hit for the maximum, or a plain removal when the health cannot take it.
void DealFatalHit(Gameplay::Health& health, const engine::Ref<engine::SceneObject>& killer) {
    engine::SceneObject& object = health.gameObject();
    float maxPoints = 0;
    try {
        maxPoints = health.MaxPoints();
    } catch (const std::exception& e) {
        engine::Log::error(
            fmt::format("You tried to kill \"{}\" through its Health, but {} I remove it without its death",
                        object.name(), e.what()));
        object.world().destroy(object);
        return;
    }
    // ApplyDamage throws for 0 points or less, so such a maximum is handled before it gets there.
    if (maxPoints <= 0) {
        engine::Log::error(
            fmt::format("You tried to kill \"{}\" through its Health, but its maximum is {}! I remove it "
                        "without its death",
                        object.name(), maxPoints));
        object.world().destroy(object);
        return;
    }
    if (health.CurrentPoints() <= 0) { // never filled (or already dead): the hit would be ignored
        object.world().destroy(object);
        return;
    }
    // With 30 of 50 points left, the hit of 50 brings them to -20 and ApplyDamage runs its death
    // branch.
    health.ApplyDamage(killer, maxPoints);
}

} // namespace

void HealthSugar::Kill(const engine::Ref<engine::SceneObject>& target,
                       const engine::Ref<engine::SceneObject>& killer, float delay, bool checkHierarchy) {
    engine::SceneObject* object = target.get();
    if (!object) return;
    Gameplay::Health* health = object->getComponent<Gameplay::Health>();
    if (!health && checkHierarchy) {
        health = object->getComponentInChildren<Gameplay::Health>();
        if (!health) health = object->getComponentInParent<Gameplay::Health>();
    }
    if (!health) {
        object->world().destroy(*object, delay);
        return;
    }
    // The call holds a Ref, not the pointer, since the health may be destroyed during the delay.
    engine::Ref<Gameplay::Health> ref(health);
    // No group id: only the health's own end (or a global clear) drops the call.
    engine::Tweens::delayedCall(
        delay,
        [ref, killer] {
            if (Gameplay::Health* h = ref.get()) DealFatalHit(*h, killer);
        },
        true, engine::TweenTarget{[ref] { return ref.alive(); }, nullptr});
}

// A health hit this way records target as its last attacker.
void HealthSugar::KillSelf(const engine::Ref<engine::SceneObject>& target, float delay, bool checkHierarchy) {
    Kill(target, target, delay, checkHierarchy);
}

} // namespace Zemra::Utilities
