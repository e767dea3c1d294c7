#pragma once
// The tuning of the run shared by several objects: one settings asset with six records.

#include "game/core/SingletonData.h"
#include "game/gameplay/FinishData.h"
#include "game/gameplay/Obstacles.h"
#include "game/gameplay/PassengersData.h"
#include "game/gameplay/Pickups.h"
#include "game/gameplay/PlayerData.h"
#include "game/gameplay/Road.h"

namespace Zemra::Gameplay {

/// The settings asset (assets/resources/GameplaySettings.json). Everything not written there is zero.
class GameplaySettings : public SingletonData<GameplaySettings> {
  public:
    Road road;
    PlayerData player;
    PassengersData passengers;
    Obstacles obstacles;
    FinishData finish;
    Pickups pickups;
};

} // namespace Zemra::Gameplay
