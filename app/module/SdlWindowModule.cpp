// The window module (libstickrun_window.so): the SDL2 window, the OpenGL device and the SDL2_mixer
// output behind the factory the executable loads (app/WindowModule.h). Everything else of the engine
// it uses comes from the executable, which exports its symbols for it.

#include "app/WindowModule.h"
#include "engine/audio/MixerDevice.h"
#include "engine/render/GlBackend.h"
#include "engine/window/Window.h"

namespace {

class SdlWindowModule final : public stickrun::WindowModule {
  public:
    std::unique_ptr<engine::PlatformWindow> openWindow(const engine::WindowSettings& settings) override {
        return std::make_unique<engine::Window>(settings);
    }
    std::unique_ptr<engine::RenderDevice> openRenderDevice() override {
        return std::make_unique<engine::GlBackend>();
    }
    std::unique_ptr<engine::AudioDevice> openAudioDevice(std::string& reason) override {
        return engine::MixerDevice::open(reason);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) stickrun::WindowModule& stickrun_window_module() {
    static SdlWindowModule module;
    return module;
}
