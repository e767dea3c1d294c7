#include "game/track/Obstacle.h"

#include "engine/core/World.h"
#include "engine/physics/components/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/track/Passenger.h"
#include "game/track/PassengersPicker.h"
#include "game/utilities/GameplaySugar.h"
#include "game/utilities/ZTime.h"

namespace Zemra::Environment {

void Obstacle::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) Check(*collision.gameObject);
}

void Obstacle::onTriggerEnter(engine::Collider& other) {
    Check(other.gameObject());
}

void Obstacle::Check(engine::SceneObject& other) {
    if (Utilities::GameplaySugar::Is<Passenger>(other)) ThrowPassenger(other);
}

void Obstacle::ThrowPassenger(engine::SceneObject& other) {
    Passenger* passenger = other.getComponent<Passenger>();
    if (!passenger || passenger->IsKickedOut()) return;
    if (PassengersPicker* picker = gameObject().world().findFirst<PassengersPicker>())
        picker->Throw(*passenger);
    else
        passenger->KickOut(false); // a passenger on the road is still knocked away
    Gameplay::GameplaySettings* s = Gameplay::GameplaySettings::Instance();
    if (!s) return;
    Utilities::ZTime::TimeScale(s->obstacles.crashTimeScale);
    // The slow motion lasts crashTimeDuration seconds of real time, timed by a call that belongs to no
    // object: removing or switching off the obstacle cannot leave the game slowed down, and a scene
    // load clears the call and restores the clock.
    engine::Tweens::delayedCall(
        s->obstacles.crashTimeDuration, [] { Utilities::ZTime::TimeScale(1.0f); }, true);
}

} // namespace Zemra::Environment
