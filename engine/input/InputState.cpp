/*
 * Turns key, mouse and touch events into per-frame state that can be queried as held, went down or
 * went up. Feeding calls update the held state and the one-frame flags together; beginFrame clears
 * the flags and deltas but keeps what is held, so it must run before a frame's events are fed. Two
 * fields tie fingers to mouse button 0: primaryTouchId_ when a finger drives the button,
 * mouseTouchActive_ when the button drives touch 0. Touches that begin and end in one frame wait
 * in pendingEnds_ for the next beginFrame.
 */
#include "InputState.h"

#include "InputScript.h"

#include <algorithm>

namespace engine {
namespace {

InputState& builtInState() {
    static InputState state;
    return state;
}

// Returns a reference to the pointer itself so that setCurrent can assign through it; while it is
// null, current() uses the built-in state.
InputState*& chosenState() {
    static InputState* state = nullptr;
    return state;
}

bool finished(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
}

} // namespace

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Cancelled:
        return "Cancelled";
    }
    return "Began";
}

InputState& InputState::current() {
    return chosenState() ? *chosenState() : builtInState();
}

void InputState::setCurrent(InputState* state) {
    chosenState() = state;
}

void InputState::loseFocus() {
    // Releasing first puts the key, touch and pointer releases ahead of the focus event in a
    // recording.
    releaseAll();
    focusLost_ = true;
    record(int(InputEvent::Kind::Focus), int(InputEvent::Action::Up), Key::Unknown, 0, nullptr);
}

void InputState::beginFrame() {
    focusLost_ = false;
    down_.reset();
    up_.reset();
    otherDown_ = false;
    std::fill(std::begin(buttonDown_), std::end(buttonDown_), false);
    std::fill(std::begin(buttonUp_), std::end(buttonUp_), false);
    mouseDelta_ = glm::vec2(0.0f);

    // Touches that finished last frame go before pending ends are applied. In the other order, a
    // touch just set to Ended would be erased before game code saw it.
    std::erase_if(touches_, finished);
    for (Touch& t : touches_) {
        t.delta = glm::vec2(0.0f);
        auto pending = std::find_if(pendingEnds_.begin(), pendingEnds_.end(),
                                    [&](const PendingEnd& p) { return p.id == t.id; });
        // A tap fed in frame 5, down at (10, 20) and up at (14, 20), shows Began in frame 5,
        // becomes Ended here with delta (4, 0) in frame 6, and is erased in frame 7.
        if (pending != pendingEnds_.end()) {
            t.delta = pending->position - t.position;
            t.position = pending->position;
            t.phase = pending->phase;
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }
    pendingEnds_.clear();
}

void InputState::setRecorder(std::function<void(const InputEvent&)> recorder) {
    recorder_ = std::move(recorder);
}

// Kind and action come as int because the header only forward-declares InputEvent and so cannot
// name its nested enums. A null position leaves the event's position empty.
void InputState::record(int kind, int action, Key key, int touchId, const glm::vec2* position) {
    if (!recorder_) return;
    InputEvent e;
    e.kind = static_cast<InputEvent::Kind>(kind);
    e.action = static_cast<InputEvent::Action>(action);
    e.key = key;
    e.touchId = touchId;
    if (position) e.position = *position;
    recorder_(e);
}

void InputState::releaseAll() {
    // Recorded while primaryTouchId_ and the touches are still intact. A mouse-driven touch 0 is
    // left out because the pointer up covers it; the pointer up is left out when a finger holds
    // button 0, because that finger's cancel releases it.
    if (recorder_) {
        // What releasing does to the pointer and the touches, in the script's terms.
        for (const Touch& t : touches_)
            if (!finished(t) && !(mouseTouchActive_ && t.id == kPointerTouchId))
                record(int(InputEvent::Kind::Touch), int(InputEvent::Action::Cancel), Key::Unknown, t.id,
                       nullptr);
        if (buttonHeld_[0] && primaryTouchId_ < 0)
            record(int(InputEvent::Kind::Pointer), int(InputEvent::Action::Up), Key::Unknown, 0, nullptr);
    }
    for (int k = 0; k < kKeyCount; ++k)
        if (held_[k]) releaseKey(static_cast<Key>(k));
    otherHeld_.clear();
    for (Touch& t : touches_)
        if (!finished(t)) endTouch(t, TouchPhase::Cancelled, t.position);
    // Left set, this would stop the next button press from beginning a new touch 0.
    mouseTouchActive_ = false;
    for (int b = 0; b < kMouseButtonCount; ++b)
        setButton(b, false);
}

// feeding

void InputState::pressKey(Key key) {
    auto k = static_cast<size_t>(key);
    // The cast to size_t turns negative values into huge ones, so one comparison covers both ends.
    // Repeats return before record, which keeps auto-repeat out of recordings.
    if (k >= held_.size() || held_[k]) return;
    record(int(InputEvent::Kind::Key), int(InputEvent::Action::Down), key, 0, nullptr);
    held_[k] = true;
    down_[k] = true;
}

void InputState::releaseKey(Key key) {
    auto k = static_cast<size_t>(key);
    if (k >= held_.size() || !held_[k]) return;
    record(int(InputEvent::Kind::Key), int(InputEvent::Action::Up), key, 0, nullptr);
    held_[k] = false;
    up_[k] = true;
}

void InputState::pressOtherKey(int code) {
    if (std::find(otherHeld_.begin(), otherHeld_.end(), code) != otherHeld_.end()) return;
    otherHeld_.push_back(code);
    otherDown_ = true;
}

void InputState::releaseOtherKey(int code) {
    std::erase(otherHeld_, code);
}

// The index is not checked here, so callers must pass 0 to 2. A press and release within one frame
// leaves both the down and the up flag set, with held false.
void InputState::setButton(int button, bool down) {
    if (buttonHeld_[button] == down) return;
    buttonHeld_[button] = down;
    (down ? buttonDown_ : buttonUp_)[button] = true;
}

void InputState::mouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    // While a finger drives the pointer, the mouse's own button 0 stays out of it.
    if (button == 0 && primaryTouchId_ >= 0) return;
    if (button == 0)
        record(int(InputEvent::Kind::Pointer), int(down ? InputEvent::Action::Down : InputEvent::Action::Up),
               Key::Unknown, 0, down ? &mousePosition_ : nullptr);
    setButton(button, down);
    if (button != 0) return;
    // Fingers can be down without a primary one, when the first has lifted and a second remains.
    // The button then works alone, without a touch 0.
    if (down && !mouseTouchActive_ && !anyLiveTouch()) {
        mouseTouchActive_ = true;
        beginTouch(kPointerTouchId, mousePosition_);
    } else if (!down && mouseTouchActive_) {
        mouseTouchActive_ = false;
        if (Touch* t = liveTouch(kPointerTouchId)) endTouch(*t, TouchPhase::Ended, mousePosition_);
    }
}

void InputState::mouseMove(glm::vec2 position) {
    record(int(InputEvent::Kind::Pointer), int(InputEvent::Action::Move), Key::Unknown, 0, &position);
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
    if (mouseTouchActive_)
        if (Touch* t = liveTouch(kPointerTouchId)) moveTouch(*t, position);
}

void InputState::touch(int id, TouchPhase phase, glm::vec2 position) {
    if (recorder_) {
        const InputEvent::Action action = phase == TouchPhase::Began       ? InputEvent::Action::Down
                                          : phase == TouchPhase::Ended     ? InputEvent::Action::Up
                                          : phase == TouchPhase::Cancelled ? InputEvent::Action::Cancel
                                                                           : InputEvent::Action::Move;
        record(int(InputEvent::Kind::Touch), int(action), Key::Unknown, id, &position);
    }
    Touch* t = liveTouch(id);
    switch (phase) {
    case TouchPhase::Began:
        if (t) {
            moveTouch(*t, position);
        } else {
            // Must be worked out before beginTouch adds the new touch. The primary role is given
            // only here: if fingers 1 and 2 are down and 1 lifts, button 0 goes up and 2 does not
            // take over.
            bool first = !anyLiveTouch() && !mouseTouchActive_;
            beginTouch(id, position);
            if (first) {
                primaryTouchId_ = id;
                mouseDelta_ += position - mousePosition_;
                mousePosition_ = position;
                setButton(0, true);
            }
        }
        return;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (t) moveTouch(*t, position);
        return;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (t) endTouch(*t, phase, position);
        return;
    }
}

// touches

Touch* InputState::liveTouch(int id) {
    for (Touch& t : touches_) {
        // An ended touch stays listed until the next beginFrame, so a finger that reuses its id
        // must not match the old entry.
        if (t.id != id || finished(t)) continue;
        bool ending = std::any_of(pendingEnds_.begin(), pendingEnds_.end(),
                                  [&](const PendingEnd& p) { return p.id == id; });
        if (!ending) return &t;
    }
    return nullptr;
}

bool InputState::anyLiveTouch() const {
    for (const Touch& t : touches_) {
        if (finished(t)) continue;
        bool ending = std::any_of(pendingEnds_.begin(), pendingEnds_.end(),
                                  [&](const PendingEnd& p) { return p.id == t.id; });
        if (!ending) return true;
    }
    return false;
}

void InputState::beginTouch(int id, glm::vec2 position) {
    touches_.push_back(Touch{id, position, glm::vec2(0.0f), TouchPhase::Began});
}

void InputState::moveTouch(Touch& t, glm::vec2 position) {
    if (position == t.position) return;
    t.delta += position - t.position;
    t.position = position;
    // Began outranks Moved: a touch begun at (100, 50) and moved to (105, 50) in the same frame
    // still reads Began, with delta (5, 0).
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    if (t.id == primaryTouchId_) {
        mouseDelta_ += position - mousePosition_;
        mousePosition_ = position;
    }
}

void InputState::endTouch(Touch& t, TouchPhase phase, glm::vec2 position) {
    int id = t.id;
    if (t.phase == TouchPhase::Began) {
        // Keep Began visible for this frame; the end shows next frame.
        pendingEnds_.push_back(PendingEnd{id, phase, position});
    } else {
        t.delta += position - t.position;
        t.position = position;
        t.phase = phase;
    }
    // The button is not deferred with the touch: a one-frame tap by the primary finger sets both
    // mouseDown(0) and mouseUp(0) in the frame where the touch shows Began.
    if (id == primaryTouchId_) {
        primaryTouchId_ = -1;
        mouseDelta_ += position - mousePosition_;
        mousePosition_ = position;
        setButton(0, false);
    }
}

// queries

bool InputState::keyHeld(Key key) const {
    auto k = static_cast<size_t>(key);
    return k < held_.size() && held_[k];
}
bool InputState::keyDown(Key key) const {
    auto k = static_cast<size_t>(key);
    return k < down_.size() && down_[k];
}
bool InputState::keyUp(Key key) const {
    auto k = static_cast<size_t>(key);
    return k < up_.size() && up_[k];
}

bool InputState::mouseHeld(int button) const {
    return button >= 0 && button < kMouseButtonCount && buttonHeld_[button];
}
bool InputState::mouseDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && buttonDown_[button];
}
bool InputState::mouseUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && buttonUp_[button];
}
bool InputState::anyMouseHeld() const {
    return std::any_of(std::begin(buttonHeld_), std::end(buttonHeld_), [](bool b) { return b; });
}

const Touch* InputState::findTouch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

} // namespace engine
