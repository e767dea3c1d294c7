#pragma once
// A small world for the followers, cameras and rails: the tween driver, the camera brain, settings with
// 1 m pieces, and a player whose stick lies along +Z of an unrotated pieces folder.

#include "engine/camera/components/CameraBrain.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/components/Camera.h"
#include "engine/store/Stores.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "game/animation/TweenSettings.h"
#include "game/cameras/RegisterCameraClasses.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/RegisterCoreClasses.h"
#include "game/core/RunningState.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerCollider.h"
#include "game/gameplay/PlayerMovement.h"

#include <gtest/gtest.h>

namespace Zemra::Testing {

struct PlayerRig : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Log::setTerminalEcho(false);
        RegisterCoreClasses();
        Cameras::RegisterCameraClasses();
        engine::Stores::openInMemory();
        engine::Tweens::clear();
        world.addSystem(&tweens);
        world.addSystem(&brain);
        brain.setBlends(nullptr);
        settings = std::make_shared<Gameplay::GameplaySettings>();
        settings->road.width = 5;
        settings->player.pieceLength = 1.0f;
        settings->player.jumpDuration = 0.5f;
        settings->player.jumpEase = engine::Ease::Linear;
        Gameplay::GameplaySettings::InjectInstance(settings);
        Animations::TweenSettings::InjectInstance(std::make_shared<Animations::TweenSettings>());
        world.createObject("main camera").addComponent<engine::Camera>().main = true;
    }
    void TearDown() override {
        engine::Tweens::clear();
        Gameplay::GameplaySettings::InjectInstance(nullptr);
    }

    /// The player at `at` with a stick of n pieces along +Z of its pieces folder (at the folder's height).
    Gameplay::Player& makePlayer(int n, glm::vec3 at = {0, 0, 0}) {
        engine::SceneObject& o = world.createObject("player");
        o.transform().setPosition(at);
        folder = &world.createObject("pieces", &o.transform()).transform();
        folder->setLocalPosition({0, 0.7f, 0.5f});
        for (int i = 0; i < n; ++i) {
            auto& piece = world.createObject("piece", folder);
            piece.transform().setLocalPosition({0, 0, static_cast<float>(i)});
            piece.addComponent<PlayerCollider>();
        }
        player = &o.addComponent<Gameplay::Player>();
        player->_piecesFolder = folder;
        movement = &o.addComponent<Gameplay::PlayerMovement>();
        movement->_forwardSpeed = 8;
        return *player;
    }
    /// Push the running state (the machine is found or made on demand).
    void run() { FindLazy<GameStateMachine>(nullptr)->Push<RunningState>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kFrame);
    }
    engine::Transform& object(const char* name, glm::vec3 at = {0, 0, 0}) {
        auto& t = world.createObject(name).transform();
        t.setPosition(at);
        return t;
    }

    engine::World world;
    engine::TweenDriver tweens;
    engine::CameraBrain brain;
    std::shared_ptr<Gameplay::GameplaySettings> settings;
    Gameplay::Player* player = nullptr;
    Gameplay::PlayerMovement* movement = nullptr;
    engine::Transform* folder = nullptr;
};

inline void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace Zemra::Testing
