#pragma once

#include "engine/core/Ref.h"
#include "game/gameplay/OncePlayerInteractor.h"

namespace Zemra {

/// A heap on the road: the stick smashes through it and the run slows down for a moment.
class Heap : public OncePlayerInteractor {
  public:
    engine::Ref<engine::SceneObject> _debris; ///< shown when the heap is smashed
    void OnPlayer(Gameplay::Player* player) override;
};

} // namespace Zemra
