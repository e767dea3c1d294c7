#pragma once

#include "engine/core/Ref.h"
#include "game/gameplay/OncePlayerInteractor.h"

namespace Zemra {

/// A loose piece on the road: the first touch of the stick joins it to the far end.
class PickableStickPiece : public OncePlayerInteractor {
  public:
    bool _isFirst = false;                        ///< keeps its authored mesh
    engine::Ref<engine::SceneObject> _pickEffect; ///< the label shown above the piece when picked

    void OnPlayer(Gameplay::Player* player) override;
    /// Detach the label, show it and float it up and forward.
    void ShowPickupLabel();
};

} // namespace Zemra
