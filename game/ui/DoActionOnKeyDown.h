#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/input/Key.h"

namespace Zemra::Common {

/// Invokes its list in the frame its key goes down.
class DoActionOnKeyDown : public engine::Component {
  public:
    engine::Key keyCode = engine::Key::Return;
    engine::EventList action;
    void update() override;
};

} // namespace Zemra::Common
