#pragma once
// Turns touch movement into four-way swipe events.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/utilities/SwipeData.h"

namespace Zemra::Utilities {

class ZSwipes : public engine::Component {
  public:
    // settings
    bool detectSwipeOnlyAfterRelease = false; ///< only a finger lifting off can swipe
    float minDistanceForSwipe = 10;           ///< pixels of travel to exceed on one axis

    // state
    glm::vec2 fingerDownPosition{0.0f}; ///< the latest touch position seen
    glm::vec2 fingerUpPosition{0.0f};   ///< where travel is measured from

    /// Raised for the swipes of every ZSwipes in the scene.
    static inline engine::Event<SwipeData> SwipeHappened;

    void update() override;
    void DetectSwipe();
    bool SwipeDistanceCheckMet() const;
    bool IsVerticalSwipe() const;
    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;
    void SendSwipe(SwipeDirection direction);
};

} // namespace Zemra::Utilities
