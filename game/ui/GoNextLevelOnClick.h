#pragma once

#include "engine/core/Ref.h"
#include "game/ui/ButtonListener.h"
#include "game/ui/ReleaseAnywhere.h"

namespace Zemra {
class Level;
}

namespace Zemra::UI {

/// On to the next level, once: by the button, Return, or a release anywhere on the screen (of a press
/// that began while the button was shown). Hidden when there is no next level.
class GoNextLevelOnClick : public ButtonListener {
  public:
    /// Once per scene: log the passed levels, add 1 to the player's ReloadsCount, load the next level (or,
    /// after the last one with looping, a random level of the loop range).
    void OnClick() override;

    // engine hooks
    void onEnable() override;
    /// Finds the scene's Level; hides the button when there is none, or on the last level without looping.
    void start() override;
    void update() override;

  private:
    engine::Ref<Level> _level;
    bool _was = false;
    ReleaseAnywhere _release;
};

} // namespace Zemra::UI
