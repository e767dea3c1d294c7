/*
 * Translates SDL events into calls on the input state. Mouse and finger positions both end up in
 * drawable pixels, counted upwards from the bottom-left of the picture, so setSizes() has to
 * follow each size change for them to be right. Fingers get small ids that last from touch to
 * release or until the focus is lost.
 */
#include "SdlInput.h"

#include <SDL_touch.h>
#include <glm/common.hpp>

namespace engine {

void SdlInput::setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 in each direction, so that windowPointToPixels() cannot divide by zero when a
    // size is reported as 0.
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    drawableSize_ = glm::max(drawableSize, glm::ivec2(1));
}

// Uses the centre of the window point and flips y. With a 540x960 window and a 1080x1920 drawable,
// point (0, 0) becomes (1, 1919) before the picture origin is subtracted.
glm::vec2 SdlInput::windowPointToPixels(float x, float y) const {
    glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
    return glm::vec2((x + 0.5f) * scale.x, float(drawableSize_.y) - (y + 0.5f) * scale.y) -
           glm::vec2(pictureOrigin_);
}

// The range arithmetic needs A to Z, Digit0 to Digit9 and F1 to F12 to be consecutive in Key.
// Returns nothing for other keys, which translate() passes on by scancode.
std::optional<Key> SdlInput::keyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(int(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(int(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(int(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    default:
        return std::nullopt;
    }
}

// Gives a new finger the lowest free id from 1 up, as 0 belongs to the mouse: with 1 and 3 in use
// it gets 2. An unknown finger yields -1 unless allocate is set.
int SdlInput::touchIdFor(SDL_FingerID finger, bool allocate) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) return found->second;
    if (!allocate) return -1;
    int id = 1;
    // Starts over after each step, because the entries are not ordered by id.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [f, used] : fingers_)
            if (used == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_.emplace(finger, id);
    return id;
}

void SdlInput::translate(const SDL_Event& e, InputState& input) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key counts as a single press.
        if (e.key.repeat) return;
        auto key = keyFromSdl(e.key.keysym.sym);
        if (!key) {
            // Still a key press: it starts a run like any other (by its physical key).
            if (e.type == SDL_KEYDOWN)
                input.pressOtherKey(static_cast<int>(e.key.keysym.scancode));
            else
                input.releaseOtherKey(static_cast<int>(e.key.keysym.scancode));
            return;
        }
        if (e.type == SDL_KEYDOWN)
            input.pressKey(*key);
        else
            input.releaseKey(*key);
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return; // fingers arrive as finger events
        input.mouseMove(windowPointToPixels(float(e.motion.x), float(e.motion.y)));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                     : e.button.button == SDL_BUTTON_RIGHT  ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                            : -1;
        if (button < 0) return;
        // Moves first, so the button acts at the position of the click even without a motion event
        // before it.
        input.mouseMove(windowPointToPixels(float(e.button.x), float(e.button.y)));
        input.mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL reports fingers as fractions of the window with y downwards: 0.25 on a 1920 pixel
        // high drawable is 1440 from the bottom.
        glm::vec2 at =
            glm::vec2(e.tfinger.x * float(drawableSize_.x), (1.0f - e.tfinger.y) * float(drawableSize_.y)) -
            glm::vec2(pictureOrigin_);
        // Only a touch-down may allocate, so later events of a finger forgotten at focus loss are
        // dropped.
        int id = touchIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return;
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        input.touch(id, phase, at);
        // Freed only after the end was reported under this id; the next finger may then reuse it.
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        return;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.loseFocus();
            fingers_.clear();
        }
        return;
    default:
        return;
    }
}

} // namespace engine
