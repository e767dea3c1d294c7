/*
 * Each update moves the object along world Z to the average of the stick's pieces and keeps its
 * own X and Y. With no pieces it returns to its parent's origin, and with no player it stays put.
 */
#include "game/cameras/CameraPoint.h"

#include "engine/core/World.h"
#include "game/gameplay/Player.h"

namespace Zemra {

void CameraPoint::start() {
    _player = engine::World::current().findFirst<Gameplay::Player>();
}

void CameraPoint::update() {
    if (!_player) _player = engine::World::current().findFirst<Gameplay::Player>(); // created after us
    Gameplay::Player* p = _player.get();
    engine::Transform* folder = p ? p->PiecesFolder() : nullptr;
    if (!p) return;
    if (!folder || folder->childCount() == 0) {
        transform().setLocalPosition(glm::vec3(0.0f));
        return;
    }
    float sum = 0;
    for (engine::Transform* piece : folder->children())
        sum += piece->position().z;
    glm::vec3 own = transform().position();
    // Pieces at Z 10, 11 and 12 give 11; the early return above rules out a division by zero.
    transform().setPosition({own.x, own.y, sum / static_cast<float>(folder->childCount())});
}

} // namespace Zemra
