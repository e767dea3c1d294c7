/*
 * Runs one routine that starts a move up, waits, starts a move down and waits again, timing by
 * seconds and not by the tweens' ends.
 */
#include "game/animation/CycledMover.h"

#include "engine/tween/components/ObjectTweens.h"

namespace Zemra {

void CycledMover::start() {
    startRoutine(Cycle());
}

engine::Routine CycledMover::Cycle() {
    co_await engine::WaitSeconds{_preDelay};
    for (;;) {
        if (!enabled()) co_return;
        Move(+1);
        co_await engine::WaitSeconds{_restTime};
        Move(-1);
        co_await engine::WaitSeconds{_restTime};
    }
}

void CycledMover::Move(int direction) {
    // The offset is relative, so +1 and -1 cancel out wherever the target stands.
    engine::ObjectTweens::localMove(*_target, {0, _amplitude * static_cast<float>(direction), 0}, _appearTime)
        .setEase(_ease)
        .setRelative();
}

} // namespace Zemra
