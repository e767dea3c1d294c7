#pragma once
// Turns contact callbacks into one reaction per lifetime of the component.

#include "engine/core/Component.h"
#include "engine/physics/components/Collider.h"

#include <cstdint>

namespace Zemra {

/// Which contacts an interactor listens to.
enum class InteractionType : std::int32_t { Trigger = 0, Collision = 1, Both = 2 };

class OnceObjectInteractorBase : public engine::Component {
  public:
    /// Set when the one interaction has happened; never cleared.
    bool isObjectInside = false;

    virtual Zemra::InteractionType InteractionType() const { return Zemra::InteractionType::Both; }
    virtual void OnCollisionEnter(const engine::Collision& collision);
    virtual void OnTriggerEnter(engine::Collider& collider);
    virtual void CheckInteraction(engine::SceneObject& other) = 0;

    // engine contact hooks
    void onCollisionEnter(const engine::Collision& collision) override { OnCollisionEnter(collision); }
    void onTriggerEnter(engine::Collider& collider) override { OnTriggerEnter(collider); }
};

} // namespace Zemra
