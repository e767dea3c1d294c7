#pragma once
// Turns SDL events into InputState calls.
//
// Positions become drawable pixels with the origin at the bottom-left and y up: mouse coordinates
// (window points) are scaled by drawable size / window size and name pixel centres; finger
// coordinates (0..1 of the window) are scaled by the drawable size. SDL finger ids become touch ids
// 1, 2, ... (the smallest free one when a finger goes down); id 0 stays the mouse pointer's.

#include "engine/input/InputState.h"

#include <SDL_events.h>
#include <SDL_keycode.h>
#include <glm/vec2.hpp>
#include <map>
#include <optional>

namespace engine {

/// Stateful translator, one per window: it remembers the sizes and which SDL finger has which touch id.
class SdlInput {
  public:
    /// The window size in points and the drawable size in pixels, for scaling positions (each side at
    /// least 1; 540 x 960 for both until set).
    void setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    /// Where the picture's bottom-left sits in the drawable (a letterbox's bars before it): positions are
    /// handed on relative to it, so a point on a bar lies outside the picture (0, 0 until set).
    void setPictureOrigin(glm::ivec2 origin) { pictureOrigin_ = origin; }

    /// Feed one event to the input state; events that are not input are ignored, and so are key repeats,
    /// unnamed keys, mouse buttons other than left, right and middle, mouse events that SDL made from
    /// fingers, and finger moves or lifts of fingers not seen going down. Losing the window focus
    /// releases everything (InputState::loseFocus) and forgets the fingers.
    void translate(const SDL_Event& event, InputState& input);

    /// @return the picture's pixel position (bottom-left origin, at the pixel centre) of a window point
    ///         (top-left origin)
    glm::vec2 windowPointToPixels(float x, float y) const;
    /// @return the key for an SDL key code, or nothing for keys the engine does not name
    static std::optional<Key> keyFromSdl(SDL_Keycode code);

  private:
    int touchIdFor(SDL_FingerID finger, bool allocate);

    glm::ivec2 windowSize_{540, 960};
    glm::ivec2 drawableSize_{540, 960};
    glm::ivec2 pictureOrigin_{0, 0};
    std::map<SDL_FingerID, int> fingers_; ///< fingers down and their touch ids
};

} // namespace engine
