#include "game/track/LevelReward.h"

#include "game/core/FindLazy.h"
#include "game/core/PlayerDatabase.h"

namespace Zemra {

void LevelReward::OnGameWin() {
    PlayerDatabase* bank = RequireLazy<PlayerDatabase>(*this); // logs why when there is none
    if (!bank) return;
    DataContainer<float>& money = bank->MoneyContainer();
    money.SetValue(money.Value() + CompletionReward());
}

} // namespace Zemra
