#pragma once

#include "game/ui/LabelBase.h"

namespace Zemra {

class LevelDatabase;

/// Shows its pre-text and the number of the level being played: the passed levels plus one, so the number
/// keeps rising when the levels loop.
class LevelNumberLabel : public LabelBase {
  public:
    std::string _preText;

    std::string GetText() override;
    void onEnable() override;

  private:
    engine::Ref<LevelDatabase> _levelDatabase;
};

} // namespace Zemra
