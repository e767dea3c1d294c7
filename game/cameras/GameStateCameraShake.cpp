#include "game/cameras/GameStateCameraShake.h"

#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"

namespace Zemra::Cameras {

void GameStateCameraShake::onEnable() {
    GameStateMachine* gsm = FindLazy<GameStateMachine>(this);
    _gameStateMachine = gsm;
    if (!gsm) return;
    // Never unsubscribed: the subscriptions live as long as the machine; a removed shake is skipped.
    engine::Ref<GameStateCameraShake> self(this);
    gsm->On<WinState>([self] {
        if (GameStateCameraShake* s = self.get()) s->Shake(s->_winShake);
    });
    gsm->On<LoseState>([self] {
        if (GameStateCameraShake* s = self.get()) s->Shake(s->_loseShake);
    });
}

} // namespace Zemra::Cameras
