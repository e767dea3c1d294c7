/*
 * Connects the engine's facilities and the game's folders to the app. It registers their classes,
 * opens the stores, systems and audio for a run and closes them again, and hands game events and
 * stored values to callers as plain strings, numbers and JSON. Stores, tweens and audio are
 * reached through static functions, so opening and closing must be paired around a run, and the
 * money and store reports belong between the two. The runtime owns the systems created here.
 */
#include "app/Modules.h"

#include "app/Options.h"
#include "app/Runtime.h"
#include "app/WindowModule.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/camera/components/CameraBrain.h"
#include "engine/camera/components/RegisterCameraClasses.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/render/components/RenderSystem.h"
#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "engine/ui/RegisterUiClasses.h"
#include "engine/ui/UiSystem.h"
#include "game/animation/RegisterAnimationClasses.h"
#include "game/audio/RegisterAudioClasses.h"
#include "game/cameras/CameraValidators.h"
#include "game/cameras/RegisterCameraClasses.h"
#include "game/core/CoreValidators.h"
#include "game/core/DataContainer.h"
#include "game/core/GameState.h"
#include "game/core/GameStateMachine.h"
#include "game/core/RegisterCoreClasses.h"
#include "game/gameplay/GameplayValidators.h"
#include "game/gameplay/RegisterGameplayClasses.h"
#include "game/health/RegisterHealthClasses.h"
#include "game/track/LevelReward.h"
#include "game/track/RegisterTrackClasses.h"
#include "game/track/TrackValidators.h"
#include "game/ui/RegisterUIClasses.h"
#include "game/utilities/RegisterUtilitiesClasses.h"
#include "game/utilities/ZMath.h"

namespace stickrun {

// The runtime calls this once per process, behind a static flag. Each group of validators is
// registered after the classes of its own folder; keep that order when adding a folder.
void registerModuleClasses() {
    engine::registerBodiesClasses();
    engine::registerGraphicsClasses();
    engine::registerParticleClasses();
    engine::registerCameraClasses();
    engine::registerAnimationClasses();
    engine::registerUiClasses();
    Zemra::RegisterCoreClasses();
    Zemra::RegisterCoreValidators();
    Zemra::Utilities::RegisterUtilitiesClasses();
    Zemra::Animations::RegisterAnimationClasses();
    Zemra::Gameplay::RegisterHealthClasses();
    Zemra::Gameplay::RegisterGameplayClasses();
    Zemra::Gameplay::RegisterGameplayValidators();
    Zemra::Cameras::RegisterCameraClasses();
    Zemra::UI::RegisterUIClasses();
    Zemra::Cameras::RegisterCameraValidators();
    Zemra::Gameplay::RegisterTrackClasses();
    Zemra::Gameplay::RegisterTrackValidators();
    engine::registerAudioClasses();
    Zemra::Audio::RegisterAudioClasses();
}

// Runtime's constructor creates the world before this call, because addSystem passes every system
// straight on to it. The stores are opened first, ahead of any system.
void openModules(Runtime& runtime, const Options& options, bool withRendering) {
    engine::Stores::open(options.dataDir ? std::filesystem::path(*options.dataDir)
                                         : engine::Stores::defaultDataDir());
    // Tweens are held statically, so any left from before are dropped and this run starts with
    // none.
    engine::Tweens::clear();
    runtime.addSystem(std::make_unique<engine::TweenDriver>());
    runtime.addSystem(std::make_unique<engine::PhysicsSystem>());
    runtime.addSystem(std::make_unique<engine::CameraBrain>());
    // A window run draws through the window module's OpenGL device (its window is open by now).
    auto render = withRendering
                      ? std::make_unique<engine::RenderSystem>(WindowModule::load().openRenderDevice())
                      : std::make_unique<engine::RenderSystem>(engine::Renderer::Backend::Headless);
    render->setVisibilityOnly(!withRendering); // a run without a window needs only the visibility hooks
    runtime.addSystem(std::move(render));
    runtime.addSystem(std::make_unique<engine::UiSystem>()); // after the render system: it draws through it
    // Only a played window is heard; headless runs, screenshots and validation run silent.
    const bool heard = withRendering && !options.screenshot;
    engine::Audio::open(heard ? engine::Audio::Output::Device : engine::Audio::Output::Silent,
                        [](std::string& reason) { return WindowModule::load().openAudioDevice(reason); });
    runtime.addSystem(std::make_unique<engine::AudioSystem>());
}

// Drops the push observer first, since its listener may refer to an object of the caller, such as
// a RunReport. Then it closes what openModules opened in reverse order: audio, tweens, stores. The
// runtime removes its systems only after this, so their destructors run with the stores already
// closed.
void closeModules(Runtime&) {
    Zemra::GameStateMachine::AcceptedPushObserver = nullptr;
    engine::Audio::close();
    engine::Tweens::clear();
    engine::Stores::close();
}

// Runtime::frame calls this after the first frame, and only when no --seed was given.
void seedOncePerLaunch() {
    Zemra::Utilities::ZMath::Init();
}

// There is a single observer slot: a second call replaces the first listener, and closeModules
// empties it. The listener is copied into the callback and must not be empty.
void observeStatePushes(std::function<void(const std::string&)> listener) {
    Zemra::GameStateMachine::AcceptedPushObserver = [listener](const Zemra::GameState& s) {
        listener(s.ToString());
    };
}

// Unlike the state observer, sound listeners are told apart by id; keep the returned id and pass
// it to stopObservingSounds before anything the listener refers to goes away.
int observeSounds(std::function<void(const std::string&)> listener) {
    return engine::Audio::addPlayListener(
        [listener](const engine::AudioClip& clip) { listener(clip.name()); });
}

void stopObservingSounds(int id) {
    engine::Audio::removePlayListener(id);
}

// Asks a temporary container instead of an object in a scene, so no world is needed. RunReport
// reads it at the start and at the end of a run and takes the difference as the money won.
double moneyReport() {
    return Zemra::DataContainer<float>(0.0f).Value();
}

// Falls back to 1, the neutral factor, when no world exists or no reward is found in it. With
// several rewards, the first one found counts.
double multiplierReport() {
    if (!engine::World::exists()) return 1.0;
    const auto* reward = engine::World::current().findFirst<Zemra::LevelReward>();
    return reward ? static_cast<double>(reward->multiplier) : 1.0;
}

nlohmann::json storesReport() {
    return {{"preferences", engine::Stores::preferences().toJson()},
            {"saves", engine::Stores::saves().toJson()}};
}

} // namespace stickrun
