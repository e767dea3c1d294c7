/*
 * Each update copies the world position of the last child in the player's pieces folder, searching
 * for the player again while none is held.
 */
#include "game/cameras/LastPieceHook.h"

#include "engine/core/World.h"
#include "game/gameplay/Player.h"
#include "game/utilities/TransformSugar.h"

namespace Zemra {

void LastPieceHook::start() {
    _player = engine::World::current().findFirst<Gameplay::Player>();
}

void LastPieceHook::update() {
    if (!_player) _player = engine::World::current().findFirst<Gameplay::Player>(); // created after us
    Gameplay::Player* p = _player.get();
    engine::Transform* folder = p ? p->PiecesFolder() : nullptr;
    // With no pieces left the object stays at the position it was last given.
    if (!folder || folder->childCount() == 0) return;
    transform().setPosition(Utilities::TransformSugar::GetLastChild(*folder)->position());
}

} // namespace Zemra
