#pragma once
// The desktop window as the game sees it: events into InputState, buffer swaps with an optional
// frame-rate cap, frame-time measurement, and its OpenGL context made current. The SDL2 one (Window)
// lives in the window module (docs/architecture.md, "The window module"), so that a run without a
// window loads no windowing, GL or audio library.

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>

namespace engine {

class InputState;

/// The window or its GL context cannot be made; the message carries the platform's reason.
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

/// An open window with its GL context current; not copyable. One at a time.
class PlatformWindow {
  public:
    PlatformWindow() = default;
    /// Deletes the GL context and closes the window.
    virtual ~PlatformWindow() = default;
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    /// Feed all pending events to the input state (the caller runs input.beginFrame() before), and
    /// follow size changes. @return false when a quit or close request was among the events (later
    /// calls return true again unless another one comes)
    virtual bool pollEvents(InputState& input) = 0;
    /// Show the frame drawn since the last swap, then wait as long as the frame-rate cap asks (sleeping,
    /// then spinning for the last millisecond or two) and measure the frame time.
    virtual void swap() = 0;

    // sizes
    /// @return the size of the GL drawable in pixels (what the renderer draws and input positions use)
    virtual glm::ivec2 drawableSize() const = 0;
    /// @return the size of the window in points (differs from the drawable on high-density displays)
    virtual glm::ivec2 windowSize() const = 0;
    /// Input positions are handed on relative to this point of the drawable (the bottom-left of a
    /// letterboxed picture), so they match what the picture shows.
    virtual void setPictureOrigin(glm::ivec2 origin) = 0;

    // timing
    /// Cap the frame rate: swap() waits so that frames start at most `fps` times a second; 0 or less: no
    /// cap (the default).
    virtual void setTargetFrameRate(int fps) = 0;
    /// @return the cap in frames per second as set; 0 or less when there is none
    virtual int targetFrameRate() const = 0;
    /// Swap with the display's refresh (true) or at once (false). @return false when the driver refused
    virtual bool setVsync(bool on) = 0;
    /// @return seconds between the end of the last swap and the end of the one before it (the first swap
    ///         measures from the window's creation); not capped here, the frame clock caps it; 0 before
    ///         the first swap
    virtual double frameTime() const = 0;
    /// @return seconds the last frame kept the program busy: from the end of the previous swap's wait to
    ///         the end of the last buffer swap, without the frame-rate cap's wait; 0 before the first swap
    virtual double busyTime() const = 0;

    /// Replace the title bar text.
    virtual void setTitle(const std::string& title) = 0;
    /// Set the window's icon from RGBA8 pixels, rows top to bottom. @return false when the platform
    /// refused it or the pixel count does not match the size
    virtual bool setIcon(int width, int height, const std::uint8_t* rgba, std::size_t byteCount) = 0;
    /// @return the samples per pixel the window got (0: no multisampling)
    virtual int msaaSamples() const = 0;
    /// @return true when the GL driver rasterises in software (Mesa's llvmpipe, softpipe, swrast)
    virtual bool softwareRenderer() const = 0;
    /// @return the GL driver's renderer string (GL_RENDERER)
    virtual const std::string& rendererName() const = 0;
    /// @return true when the window lost the input focus during the last pollEvents()
    virtual bool focusLost() const = 0;
    /// Ask for the input focus (raise the window and focus it). Does nothing when the system refuses.
    virtual void takeFocus() = 0;
};

} // namespace engine
