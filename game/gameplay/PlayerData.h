#pragma once
// A record of the gameplay settings.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/tween/Ease.h"
#include "game/animation/Presets.h"

#include <string>

namespace Zemra::Gameplay {

struct PlayerData {
    // General
    float pieceLength = 0;           ///< spacing of the stick's pieces along the folder's local Z
    engine::MeshRef middleStickMesh; ///< mesh a picked piece takes unless it is marked first
    engine::TemplateRef fractureTemplate;
    engine::TemplateRef finishFractureTemplate;
    // Raycasting
    float groundRayLength = 0;
    engine::LayerMask groundLayer; ///< what the steering ray and the trampoline ray hit
    // On heap
    float speedDecreaseDuration = 0; ///< half down, half back up
    float speedDecreaseFactor = 0;
    // On rail
    float jumpDuration = 0;
    float jumpHeight = 0;
    float jumpLength = 0;
    float jumpSwift = 0;
    engine::Ease jumpEase = engine::Ease::Linear;
    // Melt
    float meltMinHeight = 0;           ///< the far piece breaks off at this local height or below
    float meltRecoverySpeedFactor = 0; ///< per-frame multiplier of the pieces' heights when not melting
    // Crashing
    float dropLastPieceForce = 0;

    AnimationSettings::Jump logFlyJump; ///< the stick's hop over a log

    static void describe(engine::Fields<PlayerData>& f);
};

} // namespace Zemra::Gameplay
