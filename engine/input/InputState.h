#pragma once
// The input of one frame: keys, mouse buttons, the pointer position and touches.
//
// The frame loop calls beginFrame() first, then feeds the events of the frame (from the window or
// the headless input script), then game code queries. "Down" and "up" are true only in the frame
// in which the change was fed; "held" is the state after all events of the frame.
//
// Mouse and touch stand in for each other so that game code asking for "the pointer" works with
// both:
// - the primary touch (a touch that begins while no other touch is down) also presses and
//   releases mouse button 0 and moves the mouse position;
// - mouse button 0 pressed with the mouse (while no touch is down) also appears as touch id 0
//   (kPointerTouchId) that begins, moves with the mouse and ends on release, so swipes work on a
//   desktop. Real fingers therefore use ids from 1 on.

#include "Key.h"
#include "Touch.h"

#include <bitset>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

struct InputEvent;

class InputState {
  public:
    static constexpr int kMouseButtonCount = 3; ///< 0 left, 1 right, 2 middle
    static constexpr int kPointerTouchId = 0;   ///< the touch that mouse button 0 drives

    /// @return the process-wide instance that game code reads (a built-in one unless setCurrent chose
    /// another)
    static InputState& current();
    /// Make `state` the process-wide instance; null restores the built-in one. The caller keeps ownership.
    static void setCurrent(InputState* state);

    // frame
    /// Start a new frame: clears this frame's downs and ups and deltas, removes touches that ended
    /// or were cancelled in the previous frame, and turns Began and Moved touches Stationary.
    void beginFrame();
    /// Release everything held (keys and buttons report "up" this frame, touches are cancelled), as
    /// when the window loses focus.
    void releaseAll();

    // feeding
    /// A key went down; a key already held (auto-repeat) changes nothing.
    void pressKey(Key key);
    /// A key went up; a key not held changes nothing.
    void releaseKey(Key key);
    /// Mouse button 0..2 went down or up; other buttons are ignored.
    void mouseButton(int button, bool down);
    /// The mouse moved to a position in screen pixels (origin bottom-left, y up).
    void mouseMove(glm::vec2 position);
    /// A touch event. Began adds a touch (or moves one already down with that id); Moved and
    /// Stationary move it; Ended and Cancelled finish it. Events for unknown ids are ignored. A touch
    /// that begins and ends within one frame shows Began in that frame and Ended in the next.
    void touch(int id, TouchPhase phase, glm::vec2 position);
    /// Hear every event fed from outside as an input-script event (keys, mouse button 0 and moves as
    /// the pointer, touches; other mouse buttons have no script form), before it takes effect; the
    /// event's time is left 0. Null stops. Used to record a session (--record).
    void setRecorder(std::function<void(const InputEvent&)> recorder);

    // keys
    bool keyHeld(Key key) const;
    /// @return true when the key went down this frame
    bool keyDown(Key key) const;
    /// @return true when the key went up this frame
    bool keyUp(Key key) const;
    bool anyKeyHeld() const { return held_.any(); }
    /// @return true when some key went down this frame
    bool anyKeyDown() const { return down_.any(); }

    // mouse (and the primary touch)
    /// @return false for buttons outside 0..2
    bool mouseHeld(int button) const;
    bool mouseDown(int button) const;
    bool mouseUp(int button) const;
    bool anyMouseHeld() const;
    /// @return the pointer in screen pixels, origin bottom-left, y up
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// @return how far the pointer moved this frame, pixels
    glm::vec2 mouseDelta() const { return mouseDelta_; }

    // touches
    /// @return the touches of this frame in the order they began
    const std::vector<Touch>& touches() const { return touches_; }
    /// @return the touch with this id, or null when there is none this frame
    const Touch* findTouch(int id) const;

  private:
    struct PendingEnd {
        int id;
        TouchPhase phase;
        glm::vec2 position;
    };

    void setButton(int button, bool down);
    Touch* liveTouch(int id);
    void beginTouch(int id, glm::vec2 position);
    void moveTouch(Touch& t, glm::vec2 position);
    void endTouch(Touch& t, TouchPhase phase, glm::vec2 position);
    bool anyLiveTouch() const;

    // keys
    std::bitset<kKeyCount> held_, down_, up_;
    // mouse
    bool buttonHeld_[kMouseButtonCount] = {}, buttonDown_[kMouseButtonCount] = {},
         buttonUp_[kMouseButtonCount] = {};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    // touches
    std::vector<Touch> touches_;
    std::vector<PendingEnd> pendingEnds_; ///< touches that began and ended in one frame
    int primaryTouchId_ = -1;             ///< the real touch that drives mouse button 0, or -1
    bool mouseTouchActive_ = false;       ///< touch 0 is driven by mouse button 0
    std::function<void(const InputEvent&)> recorder_;
    void record(int kind, int action, Key key, int touchId, const glm::vec2* position);
};

} // namespace engine
