#pragma once

#include "engine/core/Ref.h"
#include "game/ui/FillBarBase.h"

#include <string>

namespace engine {
class Transform;
}

namespace Zemra::UI {

/// How far along the road the player has come: 0 where the run started, 1 at the finish line (found by
/// its object's name at the first frame; without one the bar stays empty).
class LevelProgressBar : public FillBarBase {
  public:
    std::string _finishName = "Finish line";

    void start() override;
    float Calculate() override;

  private:
    engine::Ref<engine::Transform> _player, _finish;
    float _startZ = 0.0f;
};

} // namespace Zemra::UI
