#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, event polling into
// InputState, buffer swaps with an optional frame-rate cap, and frame-time measurement.

#include "PlatformWindow.h"
#include "SdlInput.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

struct SDL_Window;

namespace engine {

/// Owns the SDL video subsystem, the window and the GL context; not copyable. One at a time.
class Window : public PlatformWindow {
  public:
    /// Start SDL video, open the window centred and make its GL context current (fingers arrive as
    /// finger events only). @throw WindowError with SDL's reason when SDL, the window or an OpenGL 3.3
    /// core context cannot be had (SDL video is stopped again then)
    explicit Window(const WindowSettings& settings = {});
    /// Delete the GL context, close the window and stop SDL video.
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Feed all pending events to the input state (the caller runs input.beginFrame() before), and
    /// follow size changes. @return false when a quit or close request was among the events (later
    /// calls return true again unless another one comes)
    bool pollEvents(InputState& input) override;
    /// Show the frame drawn since the last swap, then wait as long as the frame-rate cap asks (sleeping,
    /// then spinning for the last millisecond or two) and measure the frame time.
    void swap() override;

    // sizes
    /// @return the size of the GL drawable in pixels (what the renderer draws and input positions use)
    glm::ivec2 drawableSize() const override;
    /// @return the size of the window in points (differs from the drawable on high-density displays)
    glm::ivec2 windowSize() const override;
    /// Input positions are handed on relative to this point of the drawable (the bottom-left of a
    /// letterboxed picture), so they match what the picture shows.
    void setPictureOrigin(glm::ivec2 origin) override { input_.setPictureOrigin(origin); }

    // timing
    /// Cap the frame rate: swap() waits so that frames start at most `fps` times a second; 0 or less: no
    /// cap (the default).
    void setTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    /// @return the cap in frames per second as set; 0 or less when there is none
    int targetFrameRate() const override { return targetFrameRate_; }
    /// Swap with the display's refresh (true) or at once (false). @return false when the driver refused
    bool setVsync(bool on) override;
    /// @return seconds between the end of the last swap and the end of the one before it (the first swap
    ///         measures from the window's creation); not capped here, the frame clock caps it; 0 before
    ///         the first swap
    double frameTime() const override { return frameTime_; }

    /// @return seconds the last frame kept the program busy: from the end of the previous swap's wait to
    ///         the end of the last buffer swap, without the frame-rate cap's wait; 0 before the first swap
    double busyTime() const override { return busyTime_; }

    /// Replace the title bar text.
    void setTitle(const std::string& title) override;
    /// Set the window's icon from RGBA8 pixels, rows top to bottom. @return false when SDL refused it or
    /// the pixel count does not match the size
    bool setIcon(int width, int height, const std::uint8_t* rgba, std::size_t byteCount) override;
    /// @return the samples per pixel the window got (0: no multisampling)
    int msaaSamples() const override { return msaaSamples_; }
    /// @return true when the GL driver rasterises in software (Mesa's llvmpipe, softpipe, swrast)
    bool softwareRenderer() const override { return softwareRenderer_; }
    /// @return the GL driver's renderer string (GL_RENDERER)
    const std::string& rendererName() const override { return rendererName_; }
    /// @return true when the window lost the input focus during the last pollEvents()
    bool focusLost() const override { return focusLost_; }
    /// Ask for the input focus (raise the window and focus it). Does nothing when the system refuses.
    void takeFocus() override;
    /// @return the SDL window, owned by this object (valid for its lifetime)
    SDL_Window* sdlWindow() const { return window_; }

  private:
    void updateSizes();
    bool open(const WindowSettings& settings, int samples);
    void close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; ///< SDL_GLContext
    SdlInput input_;
    int targetFrameRate_ = 0;
    std::uint64_t lastSwap_ = 0; ///< performance counter at the end of the previous swap
    double frameTime_ = 0.0;
    double busyTime_ = 0.0;
    int msaaSamples_ = 0;
    bool softwareRenderer_ = false;
    bool focusLost_ = false;
    std::string rendererName_;
};

} // namespace engine
