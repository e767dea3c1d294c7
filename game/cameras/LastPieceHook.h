#pragma once
// Keeps its object on the far end of the player's stick (melt sparks, the camera's keep-in-view point).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/Player.h"

namespace Zemra {

class LastPieceHook : public engine::Component {
  public:
    void start() override;
    void update() override;

  private:
    engine::Ref<Gameplay::Player> _player;
};

} // namespace Zemra
