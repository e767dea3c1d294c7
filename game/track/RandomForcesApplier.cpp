/*
 * Kicks the Rigidbody of its object once with a random impulse and a random torque impulse, each a
 * box draw scaled per axis.
 */
#include "game/track/RandomForcesApplier.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/utilities/ZMath.h"

namespace Zemra::Gameplay {

using Utilities::ZMath;

void RandomForcesApplier::start() {
    auto* body = getComponent<engine::Rigidbody>();
    if (!body)
        throw engine::MissingReferenceError("The random forces on \"" + gameObject().name() +
                                            "\" need a Rigidbody");
    // With _forceRange 2 and _forceAxes (1, 0, 1), a draw of (1.5, -0.5, -2) becomes a push of
    // (1.5, 0, -2).
    body->AddForce(ZMath::Multiply(ZMath::RandomPointInsideBox(_forceRange, true), _forceAxes),
                   engine::ForceMode::Impulse);
    body->AddTorque(ZMath::Multiply(ZMath::RandomPointInsideBox(_torqueRange, true), __torqueAxes),
                    engine::ForceMode::Impulse);
}

} // namespace Zemra::Gameplay
