#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, event polling into
// InputState, buffer swaps with an optional frame-rate cap, and frame-time measurement.

#include "SdlInput.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

class InputState;

/// The window or its GL context cannot be made; the message carries SDL's reason.
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// How to open the window.
struct WindowSettings {
    std::string title = "Stickrun"; ///< the title bar text
    int width = 540;                ///< window points (portrait 9:16 by default)
    int height = 960;               ///< window points
    bool resizable = true;          ///< the user may resize the window
    bool highDpi = true;            ///< ask for a drawable at the display's pixel density
    bool vsync = true; ///< swap with the display's refresh (see setVsync; a refusal is not reported)
    /// Samples per pixel: 0 turns multisampling off; -1 (the default) lets the window choose: 4 on a
    /// hardware driver, none on a software rasteriser (where it more than doubles the frame time). Falls
    /// back to 0 when unavailable.
    int msaaSamples = -1;
    bool hidden = false; ///< create the window hidden (tests and benchmarks)
};

/// Owns the SDL video subsystem, the window and the GL context; not copyable. One at a time.
class Window {
  public:
    /// Start SDL video, open the window centred and make its GL context current (fingers arrive as
    /// finger events only). @throw WindowError with SDL's reason when SDL, the window or an OpenGL 3.3
    /// core context cannot be had (SDL video is stopped again then)
    explicit Window(const WindowSettings& settings = {});
    /// Delete the GL context, close the window and stop SDL video.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Feed all pending events to the input state (the caller runs input.beginFrame() before), and
    /// follow size changes. @return false when a quit or close request was among the events (later
    /// calls return true again unless another one comes)
    bool pollEvents(InputState& input);
    /// Show the frame drawn since the last swap, then wait as long as the frame-rate cap asks (sleeping,
    /// then spinning for the last millisecond or two) and measure the frame time.
    void swap();

    // sizes
    /// @return the size of the GL drawable in pixels (what the renderer draws and input positions use)
    glm::ivec2 drawableSize() const;
    /// @return the size of the window in points (differs from the drawable on high-density displays)
    glm::ivec2 windowSize() const;
    /// Input positions are handed on relative to this point of the drawable (the bottom-left of a
    /// letterboxed picture), so they match what the picture shows.
    void setPictureOrigin(glm::ivec2 origin) { input_.setPictureOrigin(origin); }

    // timing
    /// Cap the frame rate: swap() waits so that frames start at most `fps` times a second; 0 or less: no
    /// cap (the default).
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// @return the cap in frames per second as set; 0 or less when there is none
    int targetFrameRate() const { return targetFrameRate_; }
    /// Swap with the display's refresh (true) or at once (false). @return false when the driver refused
    bool setVsync(bool on);
    /// @return seconds between the end of the last swap and the end of the one before it (the first swap
    ///         measures from the window's creation); not capped here, the frame clock caps it; 0 before
    ///         the first swap
    double frameTime() const { return frameTime_; }

    /// @return seconds the last frame kept the program busy: from the end of the previous swap's wait to
    ///         the end of the last buffer swap, without the frame-rate cap's wait; 0 before the first swap
    double busyTime() const { return busyTime_; }

    /// Replace the title bar text.
    void setTitle(const std::string& title);
    /// Set the window's icon from RGBA8 pixels, rows top to bottom. @return false when SDL refused it or
    /// the pixel count does not match the size
    bool setIcon(int width, int height, const std::uint8_t* rgba, std::size_t byteCount);
    /// @return the samples per pixel the window got (0: no multisampling)
    int msaaSamples() const { return msaaSamples_; }
    /// @return true when the GL driver rasterises in software (Mesa's llvmpipe, softpipe, swrast)
    bool softwareRenderer() const { return softwareRenderer_; }
    /// @return the GL driver's renderer string (GL_RENDERER)
    const std::string& rendererName() const { return rendererName_; }
    /// @return true when the window lost the input focus during the last pollEvents()
    bool focusLost() const { return focusLost_; }
    /// Ask for the input focus (raise the window and focus it). Does nothing when the system refuses.
    void takeFocus();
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
