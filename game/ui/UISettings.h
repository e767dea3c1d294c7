#pragma once

#include "game/core/SingletonData.h"

#include <string>

namespace Zemra::UI {

/// The display switches and the result windows' delays (resources/UISettings).
class UISettings : public SingletonData<UISettings> {
  public:
    // general
    std::string defaultGameFont; ///< the game's default font; no code applies it

    // level windows
    float winWindowOpenDelay = 1.0f;  ///< seconds of real time from the win to the win window
    float loseWindowOpenDelay = 1.0f; ///< seconds of real time from the lose to the lose window

    // tutorial
    bool isTutorialVisible = false; ///< TutorialSwitcher shows the tutorial

    // money bar
    bool isMoneyBarVisible = false; ///< MoneyBarSwitcher shows the money bar when the run starts
};

} // namespace Zemra::UI
