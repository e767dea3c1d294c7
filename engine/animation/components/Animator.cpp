/*
 * Starts the default clip whenever the object's enabled clip player is idle, so a finished
 * non-looping clip starts again.
 */
#include "engine/animation/components/Animator.h"

#include "engine/animation/components/ClipPlayer.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Animator::update() {
    if (!defaultClip) return;
    ClipPlayer* player = getComponent<ClipPlayer>();
    if (player && player->enabled() && !player->isPlaying()) player->play(defaultClip);
}

} // namespace engine
