#pragma once
// A trigger that reacts to the player character itself (an object carrying Player).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zemra {

/// Switches a target on or off at every entry of the character.
class SetActivityOnPlayerEnter : public engine::Component {
  public:
    bool _activityStateOnPlayerEnter = false;
    engine::Ref<engine::SceneObject> _target;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace Zemra
