#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace Zemra::Common {

/// Invokes its list once for every touch that began this frame.
class DoActionOnTap : public engine::Component {
  public:
    engine::EventList action;
    void update() override;
};

} // namespace Zemra::Common
