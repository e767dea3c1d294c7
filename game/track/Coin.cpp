#include "game/track/Coin.h"

#include "game/core/FindLazy.h"
#include "game/core/PlayerDatabase.h"
#include "game/utilities/ActivationSugar.h"

namespace Zemra::Gameplay {

void Coin::awake() {
    if (PlayerDatabase* database = FindLazy<PlayerDatabase>(this))
        _moneyContainer = &database->MoneyContainer();
}

void Coin::OnPick(engine::SceneObject&) {
    // A coin created where the database may not be made at run time pays through a fresh lookup.
    if (!_moneyContainer)
        if (PlayerDatabase* database = RequireLazy<PlayerDatabase>(*this))
            _moneyContainer = &database->MoneyContainer();
    if (_moneyContainer) _moneyContainer->SetValue(_moneyContainer->Value() + static_cast<float>(_cost));
    Utilities::ActivationSugar::On(_pickEffect);
}

} // namespace Zemra::Gameplay
