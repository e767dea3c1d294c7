/*
 * Lists the PlayerData fields by name for the engine's reflection, from plain numbers to meshes,
 * templates, layer masks, an ease and a nested jump record. Each name is a string separate from
 * its member, so renaming a member alone leaves the registered name as it was. A new field needs
 * its own entry here to be seen through describe.
 */
#include "game/gameplay/PlayerData.h"

namespace Zemra::Gameplay {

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

} // namespace Zemra::Gameplay
