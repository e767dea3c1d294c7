#pragma once

#include "engine/core/Component.h"

namespace Zemra {

/// Sits in the main menu and opens the most recent level (level 1 on a first run) on its first frame.
class RecentLevelLoader : public engine::Component {
  public:
    /// First-frame hook: SceneLoader.LoadLevel(LevelDatabase.RecentLevel).
    void start() override;
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
