#pragma once

#include "engine/core/SceneObject.h"
#include "game/gameplay/OnceObjectInteractorBase.h"

namespace Zemra {

/// Reacts once to the first touch of an object that carries a T, handing on that object's T.
template <class T> class OnceObjectInteractor : public OnceObjectInteractorBase {
  public:
    virtual bool CanInteract(engine::SceneObject& other) { return true; }
    virtual void OnInteract(T* target) = 0;
    void CheckInteraction(engine::SceneObject& other) override {
        if (!other.getComponent<T>() || isObjectInside || !CanInteract(other)) return;
        isObjectInside = true;
        OnInteract(other.getComponent<T>()); // the one of the object it touched
    }
};

} // namespace Zemra
