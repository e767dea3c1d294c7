#pragma once
// Everything a run of the game needs, in both the window and headless modes: the class registry,
// the assets, the stores, the world with its systems, and the first scene.

#include "app/Options.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
class System;
} // namespace engine

namespace stickrun {

/// Register every engine and game class with the class registry (idempotent).
void registerAllClasses();

class Runtime {
  public:
    /// Set up registry, assets, stores and the world. @throw std::runtime_error with a clear message
    explicit Runtime(const Options& options, bool withRendering);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    engine::World& world() { return *world_; }
    /// Load the first scene (the option's or the build list's first). @return false on errors (logged)
    bool openFirstScene();
    /// Add a system the runtime owns.
    void addSystem(std::unique_ptr<engine::System> system);
    /// Run one frame of dt seconds (or, with no dt, of exactly 1/60 s on the exact clock); the first
    /// frame after a scene opens also seeds the generator once per launch.
    void frame(std::optional<float> dt = std::nullopt);
    /// For a process that ends right after this runtime (main.cpp's leave): the destructor still
    /// closes the stores and the sound output, but leaves the world and the systems unfreed, as the
    /// process leaves the caches. Sanitizer builds free everything all the same, for their leak check.
    void leaveWorldUnfreed() { leaveWorldUnfreed_ = true; }

  private:
    Options options_;
    std::unique_ptr<engine::World> world_;
    std::vector<std::unique_ptr<engine::System>> systems_;
    bool seeded_ = false;
    bool leaveWorldUnfreed_ = false;
};

} // namespace stickrun
