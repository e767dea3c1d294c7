/*
 * Adds one to the level-start counter, preferring the scene's Player and its ReloadsCount; without
 * either, a container built on the spot takes the increment.
 */
#include "game/ui/LevelStarts.h"

#include "engine/core/World.h"
#include "game/core/DataContainer.h"
#include "game/gameplay/Player.h"

namespace Zemra::UI {

void CountLevelStart() {
    if (auto* player = engine::World::current().findFirst<Gameplay::Player>();
        player && player->ReloadsCount) {
        player->ReloadsCount->SetValue(player->ReloadsCount->Value() + 1);
        return;
    }
    DataContainer<int> counter(0);
    counter.SetValue(counter.Value() + 1);
}

} // namespace Zemra::UI
