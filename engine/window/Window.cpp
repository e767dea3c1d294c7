/*
 * Opens an SDL window with a GL context, feeds its events to the input state and paces the frames.
 * The constructor tries sample counts through open(), which leaves either both handles set or,
 * through close(), neither. After that, pollEvents() passes each event to input_, which scales
 * positions by the sizes last given to it, and swap() moves lastSwap_, the mark from which frame
 * time, busy time and the cap are all measured.
 */
#include "Window.h"

#include "engine/input/InputState.h"

#include <SDL.h>
#include <fmt/format.h>

namespace engine {

Window::Window(const WindowSettings& settings) {
    // Fingers come as finger events only; the engine maps them to the mouse itself (InputState).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(fmt::format("cannot start SDL video: {}", SDL_GetError()));

    // SDL reads these when it creates the window and its context, so they come before the first
    // open() and hold for each retry.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // A software rasteriser (llvmpipe) pays for every sample in full: the default opens without
    // multisampling, looks at the driver, and reopens with 4 samples on hardware.
    const int requested = settings.msaaSamples;
    // A negative msaaSamples lets the driver decide: 0 samples first, then on hardware 4, or 0
    // again if that fails. A request for 8 is tried as it is, then with 0.
    bool opened = open(settings, requested > 0 ? requested : 0);
    if (!opened && requested > 0) opened = open(settings, 0);
    if (opened && requested < 0 && !softwareRenderer_) {
        close();
        opened = open(settings, 4) || open(settings, 0);
    }
    if (!opened) {
        // Copied first, because SDL_GetError() points into SDL's own buffer. A constructor that
        // throws gets no destructor call, so video is stopped here.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(fmt::format("cannot open a window with an OpenGL 3.3 core context: {}", reason));
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    setVsync(settings.vsync);
    updateSizes();
    lastSwap_ = SDL_GetPerformanceCounter();
}

bool Window::open(const WindowSettings& settings, int samples) {
    Uint32 flags = SDL_WINDOW_OPENGL | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (settings.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0) |
                   (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    // A window without a context counts as failure too; closing it lets the caller try again with
    // other samples.
    if (!window_ || !context_) {
        close();
        return false;
    }
    msaaSamples_ = samples;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    rendererName_ = name ? reinterpret_cast<const char*>(name) : "";
    softwareRenderer_ = false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (rendererName_.find(soft) != std::string::npos) softwareRenderer_ = true;
    return true;
}

void Window::close() {
    // The context goes before its window, and the cleared pointers make a second call do nothing.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

Window::~Window() {
    close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::setIcon(int width, int height, const std::uint8_t* rgba, std::size_t byteCount) {
    // Four bytes per pixel: a 32 x 32 icon needs exactly 4096.
    if (width <= 0 || height <= 0 || byteCount != std::size_t(width) * std::size_t(height) * 4) return false;
    // The surface borrows the caller's pixels without copying them. SDL keeps its own copy for the
    // icon, so the surface can be freed at once.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

void Window::takeFocus() {
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

bool Window::pollEvents(InputState& input) {
    bool open = true;
    focusLost_ = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A quit only clears the result; the loop goes on, so the remaining events still reach the
        // input state.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost_ = true;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            updateSizes();
        input_.translate(e, input);
    }
    return open;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    const double frequency = double(SDL_GetPerformanceFrequency());
    // Taken before the cap's wait, but it includes any time the swap itself blocks for vsync.
    busyTime_ = double(SDL_GetPerformanceCounter() - lastSwap_) / frequency;
    if (targetFrameRate_ > 0) {
        // With a counter of 10,000,000 ticks a second and a cap of 60, a frame lasts 166666 ticks.
        // A late frame skips the wait, and the next is measured from its actual end, so lost time
        // is not caught up.
        const auto frameTicks = static_cast<std::uint64_t>(frequency / targetFrameRate_);
        const std::uint64_t due = lastSwap_ + frameTicks;
        for (std::uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
            double remainingMs = double(due - now) * 1000.0 / frequency;
            // A sleep can overrun, so it aims short: with 10 ms left it asks for 9.
            if (remainingMs > 2.0) SDL_Delay(Uint32(remainingMs - 1.0)); // the last millisecond is spun
        }
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    frameTime_ = double(now - lastSwap_) / frequency;
    lastSwap_ = now;
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool Window::setVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    return SDL_GL_SetSwapInterval(1) == 0;
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::updateSizes() {
    // Both sizes go together because positions scale by their ratio: 540 points over 1080 pixels
    // gives 2.
    input_.setSizes(windowSize(), drawableSize());
}

} // namespace engine
