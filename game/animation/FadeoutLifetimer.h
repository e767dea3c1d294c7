#pragma once
// A lifetimer whose UI graphic fades out over the last part of its lifetime.

#include "game/animation/Lifetimer.h"

namespace Zemra::Common {

/// Opaque until startFadeoutTime, then fades to transparent so that it is gone when its lifetime ends.
/// Needs a UI graphic on its own object.
class FadeoutLifetimer : public Lifetimer {
  public:
    float startFadeoutTime = 0.5f; ///< the age at which the fade begins, seconds

    void awake() override;
    void start() override;

  private:
    engine::Routine FadeAfterDelay();
    void FadeOut();
};

} // namespace Zemra::Common
