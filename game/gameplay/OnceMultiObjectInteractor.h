#pragma once

#include "game/gameplay/OnceObjectInteractorBase.h"

namespace Zemra {

/// Reacts once to the first object it accepts.
class OnceMultiObjectInteractor : public OnceObjectInteractorBase {
  public:
    /// @return true when the touching object is one to react to
    virtual bool CanInteract(engine::SceneObject& other) = 0;
    /// The reaction to the accepted object.
    virtual void OnInteract(engine::SceneObject& other) = 0;
    void CheckInteraction(engine::SceneObject& other) override;
};

} // namespace Zemra
