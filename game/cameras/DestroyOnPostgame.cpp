/*
 * Both endings request the same delayed destruction of the whole object, not just of this
 * component.
 */
#include "game/cameras/DestroyOnPostgame.h"

#include "engine/core/World.h"

namespace Zemra {

void DestroyOnPostgame::OnGameWin() {
    engine::World::current().destroy(gameObject(), _delay);
}

void DestroyOnPostgame::OnGameLose() {
    engine::World::current().destroy(gameObject(), _delay);
}

} // namespace Zemra
