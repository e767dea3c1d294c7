/*
 * Follows touches by two positions, the start of the travel being measured and the latest point
 * seen, and raises an event once the travel is long enough. Each frame feeds the touches in list
 * order through the same pair of positions; a touch that begins resets both. A swipe goes out with
 * both ends, then its end becomes the next start, so one long drag can raise several.
 */
#include "game/utilities/ZSwipes.h"

#include "engine/input/InputState.h"

#include <cmath>

namespace Zemra::Utilities {

void ZSwipes::update() {
    // By index, one touch copied at a time: a subscriber may change the input state while we walk it,
    // and copying the whole list every frame would allocate.
    const engine::InputState& input = engine::InputState::current();
    // The size is read again on each pass, so a list shortened by a subscriber ends the loop in
    // range.
    for (std::size_t i = 0; i < input.touches().size(); ++i) {
        const engine::Touch touch = input.touches()[i];
        if (touch.phase == engine::TouchPhase::Began) {
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
        }
        if (!detectSwipeOnlyAfterRelease && touch.phase == engine::TouchPhase::Moved) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
        // A lift is measured in both modes, but only from the last swipe sent: 25 pixels already
        // reported as a swipe plus 4 more add nothing.
        if (touch.phase == engine::TouchPhase::Ended) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
    }
}

void ZSwipes::DetectSwipe() {
    if (!SwipeDistanceCheckMet()) return;
    float dx = fingerDownPosition.x - fingerUpPosition.x;
    float dy = fingerDownPosition.y - fingerUpPosition.y;
    SwipeDirection direction;
    // Equal travel on both axes counts as horizontal, since the vertical test is strict.
    if (IsVerticalSwipe())
        direction = dy > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    else
        direction = dx > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    // Sent before the start moves, because the event carries both positions.
    SendSwipe(direction);
    fingerUpPosition = fingerDownPosition;
}

bool ZSwipes::SwipeDistanceCheckMet() const {
    return VerticalMovementDistance() > minDistanceForSwipe ||
           HorizontalMovementDistance() > minDistanceForSwipe;
}

bool ZSwipes::IsVerticalSwipe() const {
    return VerticalMovementDistance() > HorizontalMovementDistance();
}
float ZSwipes::VerticalMovementDistance() const {
    return std::abs(fingerDownPosition.y - fingerUpPosition.y);
}
float ZSwipes::HorizontalMovementDistance() const {
    return std::abs(fingerDownPosition.x - fingerUpPosition.x);
}

void ZSwipes::SendSwipe(SwipeDirection direction) {
    if (SwipeHappened.hasSubscribers())
        SwipeHappened.invoke(SwipeData{fingerDownPosition, fingerUpPosition, direction});
}

} // namespace Zemra::Utilities
