#pragma once

#include "engine/core/Ref.h"
#include "game/gameplay/OncePlayerInteractor.h"

#include <string>

namespace engine {
class TextLabel;
}

namespace Zemra {

/// A multiplier block after the finish line: the stick reaching it makes its multiplier the level's.
class FinishMultiplier : public OncePlayerInteractor {
  public:
    float _multiplier = 1.0f;                 ///< the reward multiplier of this block
    engine::Ref<engine::SceneObject> _effect; ///< shown when the stick reaches the block

    /// @return the block's label (the first text label in its hierarchy), found and filled on first use
    engine::TextLabel* Label();
    void Label(engine::TextLabel* label) { _label = label; }

    void start() override;
    /// Record the multiplier, fade the label up and out, show the effect.
    void OnPlayer(Gameplay::Player* player) override;

    /// @return the multiplier in the short decimal form of labels: 2 as "2", 1.5 as "1.5"
    static std::string ShortDecimal(float value);

  private:
    engine::Ref<engine::TextLabel> _label;
    bool _labelLooked = false;
};

} // namespace Zemra
