#pragma once

#include "game/core/SingletonData.h"

#include <glm/vec2.hpp>

#include <string>

namespace Zemra {

/// Scene names, the level-looping rule and two switches of the framework code (resources/CoreSettings).
class CoreSettings : public SingletonData<CoreSettings> {
  public:
    // scenes
    std::string mainMenuSceneName = "MainMenu"; ///< the scene opened first
    std::string levelScenePrefix = "Level_";    ///< level n is this prefix followed by n
    bool scenesLooped = true;                   ///< after the last level, play a random one of loopRangeLevel
    glm::vec2 loopRangeLevel{1.0f, 3.0f};       ///< inclusive level numbers: x low end, y high end

    // code
    bool lazyRuntimeCreationEnabled = true; ///< FindLazy may create a missing service
    bool raycastDebugBreakEnabled = false;  ///< every ray cast pauses play (editor only)
};

} // namespace Zemra
