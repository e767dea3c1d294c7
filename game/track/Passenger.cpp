/*
 * Takes a passenger from waiting to riding to ragdoll. OnPlayer offers it to the picker, which
 * either parents it to a piece and calls OnPick, or calls KickOut when there is no room. KickOut
 * detaches it, turns the model into a ragdoll and pushes it. The riding clip and the seat offset
 * both follow IsOddAttempt(), so they match as long as the reload count stays the same between the
 * two reads.
 */
#include "game/track/Passenger.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/core/DataContainer.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/track/Doll.h"
#include "game/track/GuyAnimation.h"
#include "game/track/PassengersPicker.h"
#include "game/ui/FlyingUISpawner.h"
#include "game/utilities/GameplaySugar.h"
#include "game/utilities/ZMath.h"

#include <cmath>

namespace Zemra {

using Gameplay::GameplaySettings;

// Counts 1 and 3 give true, 0 and 2 give false. The test is against 0 and not 1 because % gives -1
// for a negative odd count.
bool Passenger::IsOddAttempt() {
    // The player's reload counter is a keyless container: any keyless int container reads its value.
    return DataContainer<int>(0).Value() % 2 != 0;
}

void Passenger::start() {
    Doll* model = _connectedModel.get();
    if (!model) {
        engine::Log::error("The passenger \"" + gameObject().name() +
                           "\" has no _connectedModel; it stays as it is");
        return;
    }
    model->IsDoll(false);
    _guyAnimation = model->getComponent<GuyAnimation>();
    if (GuyAnimation* animation = _guyAnimation.get()) animation->Play(animation->hand);
}

void Passenger::OnPlayer(Gameplay::Player*) {
    if (_isKickedOut) return;
    PassengersPicker* picker = gameObject().world().findFirst<PassengersPicker>();
    if (!picker) {
        engine::Log::error("No PassengersPicker in the scene; the passenger \"" + gameObject().name() +
                           "\" stays on the road");
        return;
    }
    // A passenger kicked forward because the stick was full plays no riding clip.
    if (!picker->Pick(*this)) return;
    // Pick has already run OnPick by now, so the seat offset is in place before the clip starts.
    if (GuyAnimation* animation = _guyAnimation.get())
        animation->Play(IsOddAttempt() ? animation->run : animation->sit);
}

void Passenger::OnPick() {
    GuyAnimation* animation = _guyAnimation.get();
    // The offset is local to the piece, so the picker must parent the passenger before calling
    // this.
    if (animation) transform().setLocalPosition(IsOddAttempt() ? animation->runOffset : animation->sitOffset);
    GameplaySettings* s = GameplaySettings::Instance();
    if (!s || !s->pickups.moneyBillsEnabled) return;
    if (auto* spawner = gameObject().world().findFirst<FlyingUISpawner>())
        spawner->Spawn(transform().position());
    else
        engine::Log::error("Money bills are on but the scene has no FlyingUISpawner; no icon flies");
}

void Passenger::KickOut(bool isForward) {
    if (_isKickedOut) return;
    // Leaving the hierarchy also frees the seat, because the picker takes a piece as free when it
    // finds no Passenger below it.
    transform().setParent(nullptr, true);
    _isKickedOut = true;
    if (Doll* model = _connectedModel.get()) model->IsDoll(true);
    engine::World& world = gameObject().world();
    // The passenger's own collider and body go, which leaves the movement to the bodies of the
    // model.
    if (auto* collider = getComponent<engine::Collider>()) collider->setEnabled(false);
    if (auto* body = getComponent<engine::Rigidbody>()) world.destroy(*body);
    GameplaySettings* s = GameplaySettings::Instance();
    // Without settings the passenger is already detached and a ragdoll, but gets no new layer and
    // no push.
    if (!s) return;
    // Has to run before ApplyKickForce, which detaches the model: this walk starts at the
    // passenger and would then miss a model that sat below it.
    SetLayerRecursively(&gameObject(), s->passengers.thrownPassengers);
    ApplyKickForce(s->passengers, isForward);
}

void Passenger::ApplyKickForce(const Gameplay::PassengersData& s, bool isForward) {
    // Drawn once, ahead of the loop, so the limbs are pushed the same way; a draw for each body
    // would pull them apart.
    const glm::vec3 force =
        isForward ? Utilities::ZMath::RandomPointInsideBox(s.forwardMinForce, s.forwardMaxForce)
                  : Utilities::ZMath::RandomPointInsideBox(s.kickOutMinForce, s.kickOutMaxForce);
    Doll* model = _connectedModel.get();
    if (!model) return;
    model->transform().setParent(nullptr, true);
    // Thrown riders are decoration: they may fall asleep sooner than other bodies (docs/physics.md). Settings
    // out of range are reported by the validators; the limbs then keep the default rule.
    const bool sleepRule = s.thrownSleepSpeed > 0 && std::isfinite(s.thrownSleepSpeed) &&
                           s.thrownSleepTime > 0 && std::isfinite(s.thrownSleepTime);
    for (engine::Rigidbody* body : model->gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
        if (sleepRule) body->setSleepRule(s.thrownSleepSpeed, s.thrownSleepTime);
        // A negative count leaves the body's own setting alone, while 0 is passed on.
        if (s.thrownSolverIterations >= 0) body->setSolverIterations(s.thrownSolverIterations);
        // An impulse is divided by mass: 10 changes the speed of a body of mass 2 by 5, and of
        // mass 5 by 2.
        body->AddForce(force, engine::ForceMode::Impulse);
    }
}

void Passenger::SetLayerRecursively(engine::SceneObject* object, engine::LayerMask layerMask) {
    if (!object) return;
    const int layer = Utilities::GameplaySugar::ToLayer(layerMask);
    // A negative result means no usable layer, so the whole hierarchy is left as it is.
    if (layer < 0) {
        engine::Log::error("The layer mask of \"" + object->name() + "\" names no layer; its layer stays " +
                           std::to_string(object->layer()));
        return;
    }
    object->forEachInHierarchy([layer](engine::SceneObject& o) {
        o.setLayer(layer);
        return true;
    });
}

} // namespace Zemra
