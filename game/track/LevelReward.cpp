#include "game/track/LevelReward.h"

#include "game/core/FindLazy.h"
#include "game/core/PlayerDatabase.h"

namespace Zemra {

void LevelReward::OnGameWin() {
    PlayerDatabase* bank = FindLazy<PlayerDatabase>(this);
    if (!bank) {
        engine::Log::error("No PlayerDatabase in the scene and runtime creation is disabled; the level "
                           "reward is not paid");
        return;
    }
    DataContainer<float>& money = bank->MoneyContainer();
    money.SetValue(money.Value() + CompletionReward());
}

} // namespace Zemra
