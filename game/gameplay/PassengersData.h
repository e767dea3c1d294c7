#pragma once
// A record of the gameplay settings.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/tween/Ease.h"
#include "game/animation/Presets.h"

#include <string>

namespace Zemra::Gameplay {

struct PassengersData {
    glm::vec3 onStickRightRotation{0.0f};
    glm::vec3 onStickSitRotation{0.0f};
    std::string layer;
    glm::vec3 kickOutMinForce{0.0f};
    glm::vec3 kickOutMaxForce{0.0f};
    glm::vec3 forwardMinForce{0.0f};
    glm::vec3 forwardMaxForce{0.0f};
    engine::LayerMask thrownPassengers;
    float thrownSleepSpeed = 1.0f;  ///< m/s: a thrown passenger's limbs rest below this speed
    float thrownSleepTime = 0.5f;   ///< seconds of rest before a thrown passenger's limbs sleep
    int thrownSolverIterations = 4; ///< solver passes over thrown riders' islands (0: the physics world's)
    static void describe(engine::Fields<PassengersData>& f);
};

} // namespace Zemra::Gameplay
