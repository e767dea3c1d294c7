/*
 * Describes the records of the gameplay settings to the engine's reflection: each describe()
 * chains field() calls that pair a key with a pointer to member. The keys match the member names,
 * so when a member is renamed its key has to stay, or values stored under the old key no longer
 * reach it. No ranges are checked here; CheckLevelForRun does that for some of the values.
 */
#include "game/gameplay/GameplaySettings.h"

namespace Zemra::Gameplay {

// Two of these values are tested by CheckLevelForRun: meltRecoverySpeedFactor must be from 0 to
// below 1, and groundLayer must contain the layer of at least one solid collider in the level.
void PlayerData::describe(engine::Fields<PlayerData>& f) {
    f.field("pieceLength", &PlayerData::pieceLength)
        .field("middleStickMesh", &PlayerData::middleStickMesh)
        .field("fractureTemplate", &PlayerData::fractureTemplate)
        .field("finishFractureTemplate", &PlayerData::finishFractureTemplate)
        .field("groundRayLength", &PlayerData::groundRayLength)
        .field("groundLayer", &PlayerData::groundLayer)
        .field("speedDecreaseDuration", &PlayerData::speedDecreaseDuration)
        .field("speedDecreaseFactor", &PlayerData::speedDecreaseFactor)
        .field("jumpDuration", &PlayerData::jumpDuration)
        .field("jumpHeight", &PlayerData::jumpHeight)
        .field("jumpLength", &PlayerData::jumpLength)
        .field("jumpSwift", &PlayerData::jumpSwift)
        .field("jumpEase", &PlayerData::jumpEase)
        .field("meltMinHeight", &PlayerData::meltMinHeight)
        .field("meltRecoverySpeedFactor", &PlayerData::meltRecoverySpeedFactor)
        .field("dropLastPieceForce", &PlayerData::dropLastPieceForce)
        .field("logFlyJump", &PlayerData::logFlyJump);
}

// The kick-out and forward forces each come as a minimum and a maximum. thrownPassengers is a
// layer mask, and CheckLevelForRun reports it when it is empty.
void PassengersData::describe(engine::Fields<PassengersData>& f) {
    f.field("onStickRightRotation", &PassengersData::onStickRightRotation)
        .field("onStickSitRotation", &PassengersData::onStickSitRotation)
        .field("layer", &PassengersData::layer)
        .field("kickOutMinForce", &PassengersData::kickOutMinForce)
        .field("kickOutMaxForce", &PassengersData::kickOutMaxForce)
        .field("forwardMinForce", &PassengersData::forwardMinForce)
        .field("forwardMaxForce", &PassengersData::forwardMaxForce)
        .field("thrownPassengers", &PassengersData::thrownPassengers);
}

// crashTimeScale has to stay above 0, because it is the game's speed while an obstacle throws a
// passenger.
void Obstacles::describe(engine::Fields<Obstacles>& f) {
    f.field("crashTimeScale", &Obstacles::crashTimeScale)
        .field("crashTimeDuration", &Obstacles::crashTimeDuration)
        .field("railAngleFactor", &Obstacles::railAngleFactor);
}

void FinishData::describe(engine::Fields<FinishData>& f) {
    f.field("multiplierLabelFadeOut", &FinishData::multiplierLabelFadeOut)
        .field("multiplierLabelFinishAlpha", &FinishData::multiplierLabelFinishAlpha)
        .field("moneyAnimationDuration", &FinishData::moneyAnimationDuration)
        .field("moneyLabelUpOffset", &FinishData::moneyLabelUpOffset);
}

void Pickups::describe(engine::Fields<Pickups>& f) {
    f.field("moneyBillsEnabled", &Pickups::moneyBillsEnabled)
        .field("sticksPointsEnabled", &Pickups::sticksPointsEnabled);
}

} // namespace Zemra::Gameplay
