#pragma once
// Draws an item towards the player once the player comes near: a step per frame that grows by a factor.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace Zemra::Gameplay {

class MagnetizeToPlayer : public engine::Component {
  public:
    float magnetStartForce = 0.1f;     ///< the step (world units per frame) set when magnetised
    float magnetForceIncrease = 1.01f; ///< the factor applied to the step every frame, before moving

    /// Start the pull towards the player (the step becomes magnetStartForce).
    void StartMagnetize();
    /// @return the step of the last frame
    glm::vec3 MagnetForce() const { return _magnetForce; }
    /// @return the current step length; 0 while not magnetised
    float MagnetForceFactor() const { return _magnetForceFactor; }

    // engine hooks
    void start() override;
    /// A collider of the player's own object starts the pull.
    void onTriggerEnter(engine::Collider& other) override;
    /// One step towards the player, never past it: the item stops on the player's position and the pull
    /// ends there.
    void update() override;

  private:
    engine::Ref<engine::Transform> _player;
    glm::vec3 _magnetForce{0.0f};
    float _magnetForceFactor = 0;
};

} // namespace Zemra::Gameplay
