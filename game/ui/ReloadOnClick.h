#pragma once

#include "game/ui/ButtonListener.h"
#include "game/ui/ReleaseAnywhere.h"

namespace Zemra::UI {

/// Play the scene again. Return reloads too, and without _isButton so does a release anywhere on the
/// screen. However many of these fire before the scene is replaced, the level-start counter grows once.
class ReloadOnClick : public ButtonListener {
  public:
    /// Once per scene: add 1 to the player's ReloadsCount, then ReloadCurrentScene(0) on the scene loader.
    void OnClick() override;

    // engine hooks
    void onEnable() override;
    /// Return, then (without _isButton) a release anywhere whose press began while this was enabled.
    void update() override;

  private:
    friend void RegisterUIClasses();
    bool _isButton = false;
    bool _reloading = false; ///< the reload has been asked for
    ReleaseAnywhere _release;
};

} // namespace Zemra::UI
