#pragma once

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/gameplay/OncePlayerInteractor.h"

namespace Zemra {

class Doll;
class GuyAnimation;

namespace Gameplay {
struct PassengersData;
}

/// A little character waiting on the road: the stick's touch seats it on a free piece; it leaves as a
/// ragdoll when its piece breaks off or an obstacle hits it.
class Passenger : public OncePlayerInteractor {
  public:
    engine::Ref<Doll> _connectedModel;       ///< the visible, animated model
    engine::Ref<GuyAnimation> _guyAnimation; ///< taken from the model at the first frame

    bool IsKickedOut() const { return _isKickedOut; }
    void IsKickedOut(bool value) { _isKickedOut = value; }

    void start() override;
    /// Board: the picker seats it (or kicks it forward when the stick is full); a seated rider plays
    /// its riding clip.
    void OnPlayer(Gameplay::Player* player) override;
    /// Seated on a piece: take the riding offset and send a money icon when bills are on.
    void OnPick();
    /// Leave as a ragdoll, pushed forward (stick full) or off (piece lost, obstacle). Once only.
    void KickOut(bool isForward);
    /// One random impulse, the same for every body of the model.
    void ApplyKickForce(const Gameplay::PassengersData& s, bool isForward);
    /// Set the layer of the object and all its descendants from a mask (see GameplaySugar::ToLayer).
    static void SetLayerRecursively(engine::SceneObject* object, engine::LayerMask layerMask);

    /// @return true when the player's reload count is odd: riders use the run style
    static bool IsOddAttempt();

  private:
    bool _isKickedOut = false;
};

} // namespace Zemra
