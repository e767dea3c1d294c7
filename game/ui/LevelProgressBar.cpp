/*
 * Measures the player's progress along world Z between a start recorded once and the finish
 * object's current position.
 */
#include "game/ui/LevelProgressBar.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/gameplay/Player.h"

#include <algorithm>

namespace Zemra::UI {

void LevelProgressBar::start() {
    engine::World& world = engine::World::current();
    if (auto* player = world.findFirst<Gameplay::Player>()) {
        _player = engine::Ref<engine::Transform>(&player->transform());
        _startZ = player->transform().position().z;
    }
    if (engine::SceneObject* finish = world.findObject(_finishName))
        _finish = engine::Ref<engine::Transform>(&finish->transform());
}

float LevelProgressBar::Calculate() {
    if (!_player || !_finish) return 0.0f;
    const float length = _finish->position().z - _startZ;
    // A finish level with or behind the start counts as reached, which also avoids dividing by
    // zero.
    if (length <= 0.0f) return 1.0f;
    // Start 10, finish 110 and player 60 give 0.5.
    return std::clamp((_player->position().z - _startZ) / length, 0.0f, 1.0f);
}

} // namespace Zemra::UI
