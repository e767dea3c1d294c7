#pragma once
// A world of its own for every test, with the core classes registered, default CoreSettings given
// directly and the log captured.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/CoreSettings.h"
#include "game/core/RegisterCoreClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CoreFixture : public ::testing::Test {
  protected:
    CoreFixture() {
        engine::Log::setTerminalEcho(false);
        Zemra::RegisterCoreClasses();
        Zemra::CoreSettings::InjectInstance(std::make_shared<Zemra::CoreSettings>());
    }
    ~CoreFixture() override { Zemra::CoreSettings::InjectInstance(nullptr); }

    Zemra::CoreSettings& Settings() { return *Zemra::CoreSettings::Instance(); }

    /// @return the errors logged so far, as plain text
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.of(engine::LogLevel::Error))
            out.push_back(engine::Log::plainText(e.message));
        return out;
    }

    engine::World world;
    engine::LogCapture log;
};
