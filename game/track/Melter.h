#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Zemra {

namespace Gameplay {
class Player;
}

/// A melting zone: while stick pieces are inside, the far end of the stick sinks.
class Melter : public engine::Component {
  public:
    float _meltSpeed = 0; ///< world units per second per piece inside

    void start() override;
    void onTriggerStay(engine::Collider& other) override;

  private:
    engine::Ref<Gameplay::Player> _player;
};

} // namespace Zemra
