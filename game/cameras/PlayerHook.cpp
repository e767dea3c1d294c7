/*
 * Follows the player through the base hook, rigidly until the player's Railed event starts a tween
 * back to the saved smoothing. BindPlayer runs in onEnable and again in start, since the player
 * may appear between the two.
 */
#include "game/cameras/PlayerHook.h"

#include "engine/core/World.h"
#include "engine/tween/components/ObjectTweens.h"
#include "game/gameplay/Player.h"

namespace Zemra {

Gameplay::Player* PlayerHook::BindPlayer() {
    if (!_player) _player = engine::World::current().findFirst<Gameplay::Player>();
    Gameplay::Player* p = _player.get();
    // Comparing with the player already subscribed to keeps repeated calls from adding a second
    // handler.
    if (p && _subscribedTo.get() != p) {
        _railedToken = p->Railed.subscribe([self = engine::Ref<PlayerHook>(this)] {
            if (PlayerHook* h = self.get()) h->AnimateSmoothness();
        });
        _subscribedTo = p;
    }
    return p;
}

void PlayerHook::onEnable() {
    BindPlayer(); // the player may not exist yet; the first frame tries again
}

void PlayerHook::onDisable() {
    if (Gameplay::Player* p = _subscribedTo.get()) p->Railed.unsubscribe(_railedToken);
    _subscribedTo = {};
}

void PlayerHook::start() {
    TransformHook::start();
    if (Gameplay::Player* p = BindPlayer()) Target(&p->transform());
    // Must be saved before the next line overwrites it; a negative value makes Hook() copy the
    // position exactly.
    _originalSmoothness = followSmoothness;
    followSmoothness = -1.0f;
}

void PlayerHook::AnimateSmoothness() {
    engine::ObjectTweens::value<float>(
        *this, [this] { return followSmoothness; }, [this](const float& v) { followSmoothness = v; },
        _originalSmoothness, 0.4f);
}

void PlayerHook::BackSmoothnessToNormal() {
    invoke("AnimateSmoothness", 0.2f);
}

} // namespace Zemra
