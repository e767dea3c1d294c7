/*
 * Raises the two events by which a scene load and its effect wait for each other.
 */
#include "game/core/SceneTransition.h"

namespace Zemra {

void SceneTransition::CompleteTransition() {
    if (Completed.HasSubscribers()) Completed.Invoke();
}

void SceneTransition::StartTransition() {
    Started.Invoke();
}

} // namespace Zemra
