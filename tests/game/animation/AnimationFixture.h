#pragma once
// A world of its own for each test, with the tween facility in the frame, the game's classes registered,
// a fixed seed and the log captured.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "game/animation/RegisterAnimationClasses.h"
#include "game/health/RegisterHealthClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

class AnimationFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1 / 60.0f;

    AnimationFixture() {
        engine::Log::setTerminalEcho(false);
        Zemra::Animations::RegisterAnimationClasses();
        Zemra::Gameplay::RegisterHealthClasses();
        engine::Tweens::clear();
        engine::Random::seed(7);
        world.addSystem(&driver);
    }
    ~AnimationFixture() override { engine::Tweens::clear(); }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            world.frame(dt);
    }
    /// Run frames of 1/60 s until the world has begun `frame` frames (its clock then reads frame / 60 s).
    void ToFrame(long frame) {
        while (world.clock().frameCount < frame)
            world.frame(kFrame);
    }
    /// A new object carrying T, configured before its creation hooks run.
    template <class T> T& Make(const char* name, const std::function<void(T&)>& configure = {}) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        T& component = o.addComponent<T>();
        if (configure) configure(component);
        o.setActive(true);
        return component;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.of(engine::LogLevel::Error))
            out.push_back(engine::Log::plainText(e.message));
        return out;
    }

    engine::LogCapture log;
    engine::World world;
    engine::TweenDriver driver;
};

/// Vectors equal within a tolerance, with a readable failure.
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected,
                                       float tolerance = 1e-3f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}
