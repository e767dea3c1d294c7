#pragma once
// Hit points of a scene object: damage, healing, hit and death effects, and an event for each change.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/health/HealthData.h"

namespace Zemra::Gameplay {

/// Starts full at creation, loses points on hits and dies at 0 or below: the death effect appears,
/// Died is raised and the object is removed (its hooks end with the frame). A dead health ignores hits.
class Health : public engine::Component {
  public:
    // settings
    float _maxPoints = 0;                        ///< the maximum unless IsHealthDataMode
    engine::SettingsRef<HealthData> _healthData; ///< the maximum in data mode
    engine::TemplateRef _hitEffect;              ///< spawned on each hit that does not kill
    engine::TemplateRef _deathEffect;            ///< spawned on death

    // events
    engine::Event<> Died;          ///< the hit that killed
    engine::Event<> Damaged;       ///< a hit that did not kill
    engine::Event<> PointsChanged; ///< every write of the current points, also when they stay the same

    bool IsHealthDataMode = false;   ///< take the maximum from _healthData instead of _maxPoints
    bool ParticlesAreEnabled = true; ///< editor display state only: the effects spawn whenever they are set

    // state
    float CurrentPoints() const { return _currentPoints; }
    /// @return the maximum: the data asset's in data mode, else _maxPoints. Throws MissingReferenceError
    /// "Health data is not attached!" in data mode without an asset
    float MaxPoints() const;
    /// @return the attacker of the last accepted hit (empty before the first, or once it is gone)
    const engine::Ref<engine::SceneObject>& LastAttacker() const { return _lastAttacker; }

    // changes
    /// Take a hit. Throws InvalidOperationError "Damage points should be positive!" for 0 or less; does
    /// nothing once dead.
    void ApplyDamage(const engine::Ref<engine::SceneObject>& attacker, float damagePoints);
    /// Gain points, up to the maximum. Throws InvalidOperationError "Heal points should be positive!" for 0
    /// or less.
    void Heal(float healPoints);
    /// Set _maxPoints (data mode still reads the asset) and with needRefill fill up to the maximum. Throws
    /// InvalidOperationError "Max points should be positive!" for 0 or less.
    void SetMaxPoints(float newMaxPoints, bool needRefill);

    // engine hooks
    void awake() override;
    bool wantsTicks() const override { return false; }

  private:
    void SetCurrentPoints(float points);
    void Spawn(const engine::TemplateRef& effect) const;

    engine::Ref<engine::SceneObject> _lastAttacker;
    float _currentPoints = 0;
};

} // namespace Zemra::Gameplay
