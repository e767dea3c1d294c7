#include "game/health/Health.h"

#include "engine/core/Errors.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Template.h"

#include <algorithm>

namespace Zemra::Gameplay {

float Health::MaxPoints() const {
    if (!IsHealthDataMode) return _maxPoints;
    if (!_healthData) throw engine::MissingReferenceError("Health data is not attached!");
    return static_cast<float>(_healthData->maxPoints);
}

void Health::awake() {
    SetCurrentPoints(MaxPoints());
}

void Health::ApplyDamage(const engine::Ref<engine::SceneObject>& attacker, float damagePoints) {
    if (damagePoints <= 0) throw engine::InvalidOperationError("Damage points should be positive!");
    if (_currentPoints <= 0) return;
    SetCurrentPoints(_currentPoints - damagePoints);
    _lastAttacker = attacker;
    if (_currentPoints <= 0) {
        // Removed after Died even when a listener throws: a dead object never stays in the scene. Not
        // from a destructor, which would also run (and could throw) while an exception unwinds.
        engine::SceneObject& object = gameObject();
        try {
            Spawn(_deathEffect);
            Died.invoke();
        } catch (...) {
            object.world().destroy(object);
            throw;
        }
        object.world().destroy(object);
    } else {
        Spawn(_hitEffect);
        Damaged.invoke();
    }
}

void Health::Heal(float healPoints) {
    if (healPoints <= 0) throw engine::InvalidOperationError("Heal points should be positive!");
    SetCurrentPoints(std::min(_currentPoints + healPoints, MaxPoints()));
}

void Health::SetMaxPoints(float newMaxPoints, bool needRefill) {
    if (newMaxPoints <= 0) throw engine::InvalidOperationError("Max points should be positive!");
    // In data mode a missing asset fails before anything changes.
    const float refill = needRefill && IsHealthDataMode ? MaxPoints() : newMaxPoints;
    _maxPoints = newMaxPoints;
    if (needRefill) SetCurrentPoints(refill);
}

void Health::SetCurrentPoints(float points) {
    _currentPoints = points;
    PointsChanged.invoke();
}

void Health::Spawn(const engine::TemplateRef& effect) const {
    if (!effect) return;
    engine::instantiate(effect, transform().position(), transform().rotation(), nullptr);
}

} // namespace Zemra::Gameplay
