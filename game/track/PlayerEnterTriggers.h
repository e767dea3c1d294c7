#pragma once
// Triggers that react to the player character itself (an object carrying Player).

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

#include <cstdint>

namespace Zemra {

/// Runs its action list at the first entry of the character.
class DoActionOnPlayerEnter : public engine::Component {
public:
    engine::EventList _action;
    std::int32_t _playerEntersCount = 0; ///< not saved with the scene
    void onTriggerEnter(engine::Collider& other) override;
};

/// Switches a target on or off at every entry of the character.
class SetActivityOnPlayerEnter : public engine::Component {
public:
    bool _activityStateOnPlayerEnter = false;
    engine::Ref<engine::SceneObject> _target;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace Zemra
