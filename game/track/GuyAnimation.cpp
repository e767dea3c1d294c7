/*
 * Hands the given clip to the linked player and skips the request when either is missing.
 */
#include "game/track/GuyAnimation.h"

#include "engine/animation/components/ClipPlayer.h"

namespace Zemra {

void GuyAnimation::Play(const engine::AnimationClipRef& clip) {
    if (engine::ClipPlayer* player = clipPlayer.get(); player && clip) player->play(clip);
}

} // namespace Zemra
