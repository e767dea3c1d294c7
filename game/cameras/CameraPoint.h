#pragma once
// Stands at the middle of the stick along the run (the mean world Z of its pieces), as the point the
// cameras frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/Player.h"

namespace Zemra {

class CameraPoint : public engine::Component {
  public:
    void start() override;
    void update() override;

  private:
    engine::Ref<Gameplay::Player> _player;
};

} // namespace Zemra
