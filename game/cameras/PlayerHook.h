#pragma once
// A transform hook that always follows the player: rigid until the player first jumps onto a roof
// rail, then its smoothing blends in.

#include "engine/core/Event.h"
#include "game/cameras/TransformHook.h"
#include "game/gameplay/Player.h"

namespace Zemra {

class PlayerHook : public Common::TransformHook {
  public:
    float _originalSmoothness = -1.0f; ///< the designer's smoothing, saved at the first frame

    /// Tween the smoothing from where it is to the designer's value over 0.4 s.
    void AnimateSmoothness();
    /// Run AnimateSmoothness 0.2 s of game time from now.
    void BackSmoothnessToNormal();

    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    /// Find the player if none is bound yet and subscribe to its rail jumps (once).
    Gameplay::Player* BindPlayer();

    engine::Ref<Gameplay::Player> _player;
    engine::Ref<Gameplay::Player> _subscribedTo;
    engine::Event<>::Token _railedToken = 0;
};

} // namespace Zemra
