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

/// The state of keys, mouse buttons, the pointer and touches for the current frame. Copyable; not
/// thread-safe. Keys outside the enum and buttons outside 0..2 are ignored when fed and read as not
/// pressed.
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
    /// The window lost the input focus: releaseAll(), and focusLost() is true for this frame.
    void loseFocus();
    /// @return true when the window lost the input focus this frame (the game pauses on it)
    bool focusLost() const { return focusLost_; }

    // feeding

    /// A key went down; a key already held (auto-repeat) changes nothing.
    void pressKey(Key key);
    /// A key went up; a key not held changes nothing.
    void releaseKey(Key key);
    /// A key without a Key name went down (punctuation, keypad, keys of other layouts), by the window
    /// system's code: it counts for anyKeyHeld and anyKeyDown only. A code already held changes nothing.
    void pressOtherKey(int code);
    /// A key without a Key name went up; a code not held changes nothing.
    void releaseOtherKey(int code);
    /// Mouse button 0..2 went down or up; other buttons are ignored, and so is button 0 while a real
    /// primary touch drives it. Button 0 going down with no touch down begins touch 0, going up ends it.
    void mouseButton(int button, bool down);
    /// The mouse moved to a position in screen pixels (origin bottom-left, y up); moves touch 0 when
    /// mouse button 0 drives it. The frame's delta adds up every move.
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

    /// @return true while the key is down (after all events of this frame)
    bool keyHeld(Key key) const;
    /// @return true when the key went down this frame
    bool keyDown(Key key) const;
    /// @return true when the key went up this frame
    bool keyUp(Key key) const;
    /// @return true while some key is held, named or not
    bool anyKeyHeld() const { return held_.any() || !otherHeld_.empty(); }
    /// @return true when some key went down this frame, named or not, also when it went up again in
    /// the same frame
    bool anyKeyDown() const { return down_.any() || otherDown_; }

    // mouse (and the primary touch)

    /// @return true while the button is down; false for buttons outside 0..2
    bool mouseHeld(int button) const;
    /// @return true when the button went down this frame; false for buttons outside 0..2
    bool mouseDown(int button) const;
    /// @return true when the button went up this frame; false for buttons outside 0..2
    bool mouseUp(int button) const;
    /// @return true while some mouse button is down
    bool anyMouseHeld() const;
    /// @return the pointer in screen pixels, origin bottom-left, y up
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// @return how far the pointer moved this frame, pixels
    glm::vec2 mouseDelta() const { return mouseDelta_; }

    // touches

    /// @return the touches of this frame in the order they began (ended ones included for the frame
    ///         they ended in)
    const std::vector<Touch>& touches() const { return touches_; }
    /// @return the touch with this id (the first one, should an ended touch and a new one share it), or
    ///         null when there is none this frame; valid until the next call that feeds or begins a frame
    const Touch* findTouch(int id) const;

  private:
    bool focusLost_ = false;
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
    std::vector<int> otherHeld_; ///< codes of held keys without a Key name
    bool otherDown_ = false;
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
