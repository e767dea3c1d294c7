#pragma once
// The tuning of the run shared by several objects: one settings asset with six records.

#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/tween/Ease.h"
#include "game/animation/Presets.h"
#include "game/core/SingletonData.h"

#include <string>

namespace Zemra::Gameplay {

struct Road {
    float width = 0; ///< full width; steering keeps the player's local X within +-width/2
    static void describe(engine::Fields<Road>& f) { f.field("width", &Road::width); }
};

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

struct PassengersData {
    glm::vec3 onStickRightRotation{0.0f};
    glm::vec3 onStickSitRotation{0.0f};
    std::string layer;
    glm::vec3 kickOutMinForce{0.0f};
    glm::vec3 kickOutMaxForce{0.0f};
    glm::vec3 forwardMinForce{0.0f};
    glm::vec3 forwardMaxForce{0.0f};
    engine::LayerMask thrownPassengers;
    static void describe(engine::Fields<PassengersData>& f);
};

struct Obstacles {
    float crashTimeScale = 0;
    float crashTimeDuration = 0;
    float railAngleFactor = 0;
    static void describe(engine::Fields<Obstacles>& f);
};

struct FinishData {
    AnimationSettings::Move multiplierLabelFadeOut;
    float multiplierLabelFinishAlpha = 0;
    float moneyAnimationDuration = 0;
    float moneyLabelUpOffset = 0;
    static void describe(engine::Fields<FinishData>& f);
};

struct Pickups {
    bool moneyBillsEnabled = false;
    bool sticksPointsEnabled = false;
    static void describe(engine::Fields<Pickups>& f);
};

/// The settings asset (assets/resources/GameplaySettings.json). Everything not written there is zero.
class GameplaySettings : public SingletonData<GameplaySettings> {
  public:
    Road road;
    PlayerData player;
    PassengersData passengers;
    Obstacles obstacles;
    FinishData finish;
    Pickups pickups;
};

} // namespace Zemra::Gameplay
