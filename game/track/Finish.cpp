#include "game/track/Finish.h"

#include "game/gameplay/Player.h"

namespace Zemra {

void Finish::OnPlayer(Gameplay::Player* player) {
    if (player) player->OnFinishCrossed();
}

} // namespace Zemra
