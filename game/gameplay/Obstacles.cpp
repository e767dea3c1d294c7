/*
 * Registers the three Obstacles fields by name, so the engine's reflection can reach them without
 * knowing the struct.
 */
#include "game/gameplay/Obstacles.h"

namespace Zemra::Gameplay {

void Obstacles::describe(engine::Fields<Obstacles>& f) {
    f.field("crashTimeScale", &Obstacles::crashTimeScale)
        .field("crashTimeDuration", &Obstacles::crashTimeDuration)
        .field("railAngleFactor", &Obstacles::railAngleFactor);
}

} // namespace Zemra::Gameplay
