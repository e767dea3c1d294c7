/*
 * Gives gameplay tests a running level and the means to drive it in fixed time steps. SetUp
 * registers the component classes, connects input, tweens and physics, injects the settings, then
 * builds the objects and runs one frame. Tests add to the level with makePiece, growStick and
 * meltingZone, and move time on with frames or pointer. The run does not start until a state is
 * pushed, by run() or by a tutorial that a test adds. The settings object is shared with the game
 * code, so a test can still change values after SetUp.
 */
#pragma once
// A small level built in code: a road on the ground layer, a camera behind the player, the player with
// its pieces folder and starting piece, and settings given directly.

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/store/Stores.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "game/animation/RegisterAnimationClasses.h"
#include "game/animation/TweenSettings.h"
#include "game/audio/RegisterAudioClasses.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/RunningState.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/PickableStickPiece.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerCollider.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/Tutorial.h"
#include "game/health/RegisterHealthClasses.h"
#include "game/track/Finish.h"
#include "game/track/Heap.h"
#include "game/track/LogFlyObstacle.h"
#include "game/track/Melter.h"
#include "game/track/RegisterTrackClasses.h"

#include <gtest/gtest.h>

namespace Zemra::Gameplay::Testing {

inline engine::physics::LayerSettings fixtureLayers() {
    engine::physics::LayerSettings layers;
    layers.setLayerName(8, "Ground");
    layers.setLayerName(9, "Player");
    layers.setLayerName(10, "Stick");
    layers.setLayerName(11, "Track");
    layers.setCollides(8, 9, false);
    return layers;
}

struct RunFixture : ::testing::Test {
    // Sixty frames make one second, so at a forward speed of 6 one frame moves the player by 0.1.
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kGround = 8;

    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        engine::registerBodiesClasses();
        engine::registerGraphicsClasses();
        engine::registerParticleClasses();
        Animations::RegisterAnimationClasses();
        RegisterHealthClasses();
        RegisterTrackClasses();
        Zemra::Audio::RegisterAudioClasses(); // the shipped templates sound their events
        engine::Stores::openInMemory();
        engine::Tweens::clear();
        // The current input is a shared pointer to a member of this fixture; TearDown clears it
        // while the member still exists.
        engine::InputState::setCurrent(&input);
        world.addSystem(&tweens);
        world.addSystem(&physics);
        settings = std::make_shared<GameplaySettings>();
        settings->road.width = 4;
        settings->player.pieceLength = 0.5f;
        settings->player.groundLayer = engine::LayerMask{1u << kGround};
        // Slowing down and speeding up again take this one second together: a heap hit at frame 0
        // gives a factor of 0.5 at frame 30 and 1 again at frame 60.
        settings->player.speedDecreaseDuration = 1.0f;
        settings->player.speedDecreaseFactor = 0.5f;
        settings->player.meltMinHeight = -0.3f;
        // Multiplies a sunk height once per frame while it recovers: -0.1 becomes -0.09, then
        // -0.081.
        settings->player.meltRecoverySpeedFactor = 0.9f;
        settings->obstacles.crashTimeScale = 0.3f;
        settings->passengers.thrownPassengers = engine::LayerMask{1u << 3};
        settings->player.logFlyJump.height = 1.0f;
        settings->player.logFlyJump.duration = 0.5f;
        GameplaySettings::InjectInstance(settings);
        Animations::TweenSettings::InjectInstance(std::make_shared<Animations::TweenSettings>());

        // road: slabs whose top is y = 0
        for (int i = 0; i < 20; ++i) {
            engine::SceneObject& road = world.createObject("road");
            road.setLayer(kGround);
            // Centres run from z = -40 to 340 and each slab is 20 long, so the road reaches from
            // -50 to 350 without gaps.
            road.transform().setPosition({0, 0, -40.0f + 20.0f * i});
            auto& slab = road.addComponent<engine::BoxCollider>();
            // Twenty wide against a road width of 4, so the finger still finds ground well beyond
            // the edge where the player is held.
            slab.size = {20, 1, 20};
            slab.center = {0, -0.5, 0};
        }

        // the player: runs along +Z, the stick to its right
        playerObject = &world.createObject("player");
        playerObject->setLayer(9);
        playerObject->addComponent<engine::Rigidbody>().isKinematic = true;
        folder = &world.createObject("pieces", &playerObject->transform()).transform();
        folder->setLocalPosition({0.3f, 0.7f, 0.3f});
        // Turns the folder's local +Z to the world's +X: a piece at local z = 0.5 sits at x = 0.8,
        // since the folder itself is at 0.3.
        folder->setLocalEulerAngles({0, 90, 0});
        startPiece = &makePiece(false);
        startPiece->transform().setParent(folder, false);
        startPiece->transform().setLocalPosition({0, 0, 0});
        startPiece->addComponent<PlayerCollider>();
        player = &playerObject->addComponent<Player>();
        // Folder and speed are filled in before the first frame below, so the hooks that run there
        // find them in place.
        player->_piecesFolder = folder;
        movement = &playerObject->addComponent<PlayerMovement>();
        movement->_forwardSpeed = 6;

        // the camera rides behind and above (not a child here, so steering maps one to one)
        camera = &world.createObject("camera").addComponent<engine::Camera>();
        camera->transform().setPosition({0, 8, -8});
        camera->transform().setEulerAngles({35, 0, 0});
        world.frame(kFrame); // first-frame hooks
        gsm = FindLazy<GameStateMachine>(nullptr);
    }
    void TearDown() override {
        engine::InputState::setCurrent(nullptr);
        engine::Tweens::clear();
        GameplaySettings::InjectInstance(nullptr);
    }

    /// The material of the stick's own pieces (the start piece's), which debris takes.
    engine::MaterialRef stickMaterial{std::make_shared<engine::MaterialAsset>(), "materials/TestStick"};
    /// A stick piece as the levels have it: an unscaled root with kinematic body and solid box, its
    /// mesh on a scaled child.
    engine::SceneObject& makePiece(bool pickable, glm::vec3 at = {0, 0, 0}) {
        engine::SceneObject& o = world.createObject(pickable ? "loose piece" : "piece");
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, 90, 0});
        engine::SceneObject& look = world.createObject("mesh", &o.transform());
        look.transform().setLocalScale({0.16f, 0.16f, 0.5f});
        look.addComponent<engine::MeshFilter>();
        look.addComponent<engine::MeshRenderer>().material = pickable ? engine::MaterialRef{} : stickMaterial;
        o.addComponent<engine::BoxCollider>().size = {0.224f, 0.224f, 0.45f};
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        if (pickable) o.addComponent<PickableStickPiece>();
        return o;
    }
    /// Grow the stick to n pieces at once.
    void growStick(int n) {
        // AddPiece adds a child at once, so the loop needs no frame to end. A stick that already
        // has n pieces or more is left as it is.
        while (folder->childCount() < n)
            player->AddPiece(makePiece(false).transform());
    }
    Melter& meltingZone(glm::vec3 center, glm::vec3 size, float speed) {
        engine::SceneObject& o = world.createObject("melting zone");
        o.transform().setPosition(center);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        auto& m = o.addComponent<Melter>();
        // Height per second for each piece inside: at 0.5, a physics step of 0.02 s sinks the far
        // end by 0.01 for one piece and by 0.02 for two.
        m._meltSpeed = speed;
        return m;
    }
    void run() { gsm->Push<RunningState>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kFrame);
    }
    /// Hold the pointer at a screen point for one frame.
    void pointer(float x, float y, bool held = true) {
        // The input is written before the frame that reads it. frames() does not touch it, so a
        // button held here stays down through later frames.
        input.beginFrame();
        input.mouseMove({x, y});
        input.mouseButton(0, held);
        world.frame(kFrame);
    }
    float playerX() const { return playerObject->transform().localPosition().x; }
    // The last child is the far end. An empty folder would give the index -1, so this needs at
    // least one piece.
    float lastPieceY() const { return folder->child(folder->childCount() - 1).localPosition().y; }

    engine::InputState input;
    engine::World world;
    engine::TweenDriver tweens;
    engine::PhysicsSystem physics{fixtureLayers()};
    std::shared_ptr<GameplaySettings> settings;
    engine::SceneObject* playerObject = nullptr;
    engine::Transform* folder = nullptr;
    engine::SceneObject* startPiece = nullptr;
    Player* player = nullptr;
    PlayerMovement* movement = nullptr;
    engine::Camera* camera = nullptr;
    GameStateMachine* gsm = nullptr;
};

} // namespace Zemra::Gameplay::Testing
