/*
 * Gives the engine's class registry the names, bases, fields and operations of the gameplay
 * classes, all in one function. Fields and operations pair a string with a member pointer: the
 * compiler checks the pointer, but nothing here checks the string, so renaming a member needs a
 * decision about its registered name too. Bases are given by string as well, and
 * GameStateMachineUser is named without being registered in this function.
 */
#include "game/gameplay/RegisterGameplayClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/OnceMultiObjectInteractor.h"
#include "game/gameplay/PickableStickPiece.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerCollider.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/Tutorial.h"

namespace Zemra::Gameplay {

void RegisterGameplayClasses() {
    using engine::ClassBuilder;
    ClassBuilder<Unit>("Unit");
    ClassBuilder<Enemy>("Enemy").base("Unit");
    // Each record is registered as one field. Road lists its own width in Road::describe, so a new
    // road setting is added there and needs no line here.
    engine::SettingsBuilder<GameplaySettings>("GameplaySettings")
        .field("road", &GameplaySettings::road)
        .field("player", &GameplaySettings::player)
        .field("passengers", &GameplaySettings::passengers)
        .field("obstacles", &GameplaySettings::obstacles)
        .field("finish", &GameplaySettings::finish)
        .field("pickups", &GameplaySettings::pickups);
    ClassBuilder<Player>("Player")
        .base("Unit")
        .field("_piecesFolder", &Player::_piecesFolder)
        .field("_meltEffect", &Player::_meltEffect)
        .field("_fracture", &Player::_fracture)
        .field("isJumpingOnLog", &Player::isJumpingOnLog)
        .operation("CrashEntireStick", &Player::CrashEntireStick)
        .operation("OnRail", &Player::OnRail);
    ClassBuilder<PlayerMovement>("PlayerMovement")
        .base("GameStateMachineUser")
        .field("_forwardSpeed", &PlayerMovement::_forwardSpeed)
        .field("_horizontalSpeed", &PlayerMovement::_horizontalSpeed)
        .field("_jumpPower", &PlayerMovement::_jumpPower)
        .field("_jumpDuration", &PlayerMovement::_jumpDuration)
        .field("_jumpEase", &PlayerMovement::_jumpEase)
        .field("_rigidbody", &PlayerMovement::_rigidbody)
        .field("_groundRay", &PlayerMovement::_groundRay)
        .field("speedFactorr", &PlayerMovement::speedFactorr)
        .field("verticalSpeed", &PlayerMovement::verticalSpeed)
        .field("canHandle", &PlayerMovement::canHandle)
        .operation("OnCrashInHeap", &PlayerMovement::OnCrashInHeap);
    // Confirm is registered by name here, and Tutorial::update calls the same method directly on a
    // press.
    ClassBuilder<Tutorial>("Tutorial").base("GameStateMachineUser").operation("Confirm", &Tutorial::Confirm);
    // The base is named here ahead of its own registration further down.
    ClassBuilder<PickableStickPiece>("PickableStickPiece")
        .base("OncePlayerInteractor")
        .field("_isFirst", &PickableStickPiece::_isFirst)
        .field("_pickEffect", &PickableStickPiece::_pickEffect)
        .operation("ShowPickupLabel", &PickableStickPiece::ShowPickupLabel);
    ClassBuilder<PlayerCollider>("PlayerCollider");
    // isObjectInside is registered once, on the root of the interactors; the two classes below
    // name this one as their base and add no field of their own.
    ClassBuilder<OnceObjectInteractorBase>("OnceObjectInteractorBase", true)
        .field("isObjectInside", &OnceObjectInteractorBase::isObjectInside);
    ClassBuilder<OncePlayerInteractor>("OncePlayerInteractor", true).base("OnceObjectInteractorBase");
    ClassBuilder<OnceMultiObjectInteractor>("OnceMultiObjectInteractor", true)
        .base("OnceObjectInteractorBase");
}

} // namespace Zemra::Gameplay
