#pragma once

#include "engine/core/Component.h"
#include "game/core/GuardedEvent.h"

namespace Zemra {

/// The hook between the SceneLoader and a transition effect of the scene. When a load starts, the loader
/// subscribes to Completed and raises Started; the effect (ScreenFade, for example) plays and then calls
/// CompleteTransition(), and only then does the load go on. A scene whose transition nobody completes
/// never leaves, so every SceneTransition needs an effect that completes it.
class SceneTransition : public engine::Component {
  public:
    /// The effect has finished: the waiting load goes on.
    GuardedEvent<> Completed{"SceneTransition.Completed"};
    /// A load is waiting for this transition: the effect starts playing.
    GuardedEvent<> Started{"SceneTransition.Started"};

    /// Raise Completed if it has subscribers.
    void CompleteTransition();
    /// Raise Started (the SceneLoader calls it once per load, after subscribing to Completed).
    void StartTransition();

    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
