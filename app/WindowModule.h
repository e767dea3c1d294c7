#pragma once
// The window module: the SDL2 window, its OpenGL device and the SDL2_mixer sound output, built apart
// from the executable as libstickrun_window.so beside it, so that a run without a window (headless,
// --validate, --help) loads no windowing, GL or audio library. Only window runs load it
// (docs/architecture.md, "The window module").

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
class AudioDevice;
class PlatformWindow;
class RenderDevice;
struct WindowSettings;
} // namespace engine

namespace stickrun {

/// The module cannot be loaded; the message is "cannot open the window module PATH: REASON".
class WindowModuleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What the module makes; the module has one, which lives as long as the process (a loaded module
/// stays loaded). Non-copyable.
class WindowModule {
  public:
    /// The module's file, looked for in the folder of the running executable only.
    static constexpr const char* kFileName = "libstickrun_window.so";
    /// The function the module exports: `extern "C" stickrun::WindowModule& stickrun_window_module()`.
    static constexpr const char* kEntryPoint = "stickrun_window_module";

    /// Load the module from the folder of the running executable (as /proc/self/exe names it; no search
    /// path or environment variable is asked), once per process.
    /// @return its factory. @throw WindowModuleError naming the file and why it cannot be loaded
    static WindowModule& load();
    /// @return the file load() opens: kFileName in the folder of the running executable
    static std::filesystem::path file();

    WindowModule() = default;
    virtual ~WindowModule() = default;
    WindowModule(const WindowModule&) = delete;
    WindowModule& operator=(const WindowModule&) = delete;

    /// Open the window and make its OpenGL context current.
    /// @return the window. @throw engine::WindowError with the platform's reason
    virtual std::unique_ptr<engine::PlatformWindow> openWindow(const engine::WindowSettings& settings) = 0;
    /// @return the OpenGL device for the current context. @throw engine::RenderError without a usable
    ///         OpenGL 3.3 context
    virtual std::unique_ptr<engine::RenderDevice> openRenderDevice() = 0;
    /// @return the machine's sound output, or null with `reason` set when there is none
    virtual std::unique_ptr<engine::AudioDevice> openAudioDevice(std::string& reason) = 0;
};

} // namespace stickrun
