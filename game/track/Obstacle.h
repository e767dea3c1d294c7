#pragma once

#include "engine/core/Component.h"

namespace Zemra::Environment {

/// Something in the way of the riders: a passenger that touches it is thrown off, with a moment of
/// slow motion.
class Obstacle : public engine::Component {
  public:
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;
    /// Throw the passenger of the object, if it carries one that is not kicked out yet.
    void Check(engine::SceneObject& other);
    /// Throw the passenger off and slow the game down for the settings' crash time.
    void ThrowPassenger(engine::SceneObject& other);
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra::Environment
