#include "app/Runtime.h"

#include "app/Modules.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "game/core/CoreSettings.h"
#include "game/core/LevelScenes.h"

#include <stdexcept>

namespace stickrun {

void registerAllClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerModuleClasses();
}

Runtime::Runtime(const Options& options, bool withRendering) : options_(options) {
    registerAllClasses();
    if (options.assets) engine::Assets::setRoot(*options.assets);
    try {
        engine::Scenes::loadBuildList();
    } catch (const engine::AssetError& e) {
        throw std::runtime_error(e.what());
    }
    world_ = std::make_unique<engine::World>();
    openModules(*this, options_, withRendering);
}

Runtime::~Runtime() {
    closeModules(*this);
#if !defined(__SANITIZE_ADDRESS__)
    if (leaveWorldUnfreed_) {
        // Freeing a level's objects and components one by one cost more than a tenth of a headless
        // start-up; the process ends next.
        for (auto& s : systems_)
            static_cast<void>(s.release());
        static_cast<void>(world_.release());
        return;
    }
#endif
    // Systems go first: they let go of the components they know while those still exist.
    for (auto& s : systems_)
        world_->removeSystem(s.get());
    systems_.clear();
    world_.reset();
}

void Runtime::addSystem(std::unique_ptr<engine::System> system) {
    world_->addSystem(system.get());
    systems_.push_back(std::move(system));
}

bool Runtime::openFirstScene() {
    const auto& list = engine::Scenes::buildList();
    if (list.empty()) return false;
    std::string first = list.front();
    if (options_.autoplay && !options_.scene) {
        // The autopilot plays a level: without --scene, the first level of the build list.
        const std::string& prefix = Zemra::CoreSettingsOrDefaults().levelScenePrefix;
        for (const auto& name : list)
            if (Zemra::ParseLevelNumber(name, prefix)) {
                first = name;
                break;
            }
    }
    // loadNow refuses a name outside the build list with the one wording of that error.
    return engine::Scenes::loadNow(*world_, options_.scene.value_or(first));
}

void Runtime::frame(std::optional<float> dt) {
    if (dt)
        world_->frame(*dt);
    else
        world_->fixedFrame(60);
    if (!seeded_) {
        // Once per launch, after the first scene has loaded and run its first frame.
        seeded_ = true;
        if (options_.seed)
            engine::Random::seed(*options_.seed);
        else
            seedOncePerLaunch();
    }
}

} // namespace stickrun
