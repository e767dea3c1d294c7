#pragma once
// A trigger that reacts to the player character itself (an object carrying Player).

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

} // namespace Zemra
