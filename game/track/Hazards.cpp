/*
 * Holds the reactions of track objects to the stick: a piece joins it, a zone melts it, a heap
 * gives way to debris and a log starts a hop. The zone and the log look the player up in start()
 * and check the reference at each use, since it can be empty. Pieces, heaps and logs react through
 * OnPlayer, while the zone works from a trigger call that repeats as long as contact lasts.
 */
#include "engine/physics/components/Collider.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/tween/components/ObjectTweens.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/track/Heap.h"
#include "game/track/Melter.h"
#include "game/track/PickableStickPiece.h"
#include "game/track/PlayerCollider.h"
#include "game/utilities/ActivationSugar.h"

namespace Zemra {

using Gameplay::GameplaySettings;

// ---- pieces -------------------------------------------------------------------------------------

void PickableStickPiece::OnPlayer(Gameplay::Player* player) {
    // Without settings the piece keeps its own mesh and shows no label, but it still joins the
    // stick.
    GameplaySettings* s = GameplaySettings::Instance();
    if (s && s->pickups.sticksPointsEnabled) ShowPickupLabel();
    if (!_isFirst && s)
        if (auto* filter = getComponent<engine::MeshFilter>()) filter->mesh = s->player.middleStickMesh;
    // A piece without a pick label still joins the stick.
    if (player) player->AddPiece(*this);
}

void PickableStickPiece::ShowPickupLabel() {
    engine::SceneObject* label = _pickEffect.get();
    Utilities::ActivationSugar::On(label);
    if (!label) return; // a piece without a label is still picked
    // Detached with its world placement kept, so the label no longer follows the piece.
    label->transform().setParent(nullptr, true);
    // The vector is an offset: a label at (2, 0, 5) ends at (2, 1, 6).
    engine::ObjectTweens::move(label->transform(), {0, 1, 1}, 0.5f).setRelative();
}

// ---- melting zone -------------------------------------------------------------------------------

void Melter::start() { _player = engine::World::current().findFirst<Gameplay::Player>(); }

void Melter::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().getComponent<PlayerCollider>()) return;
    // Each piece collider inside makes its own call, so three pieces at speed 2 ask for 2 three
    // times.
    if (Gameplay::Player* p = _player.get()) p->Melt(_meltSpeed);
}

// ---- heap ---------------------------------------------------------------------------------------

void Heap::OnPlayer(Gameplay::Player*) {
    if (auto* r = getComponent<engine::MeshRenderer>()) r->setEnabled(false);
    for (auto* c : gameObject().getComponents<engine::Collider>()) c->setEnabled(false);
    if (auto* m = engine::World::current().findFirst<Gameplay::PlayerMovement>()) m->OnCrashInHeap();
    Utilities::ActivationSugar::On(_debris.get());
}

// ---- log ----------------------------------------------------------------------------------------

void LogFlyObstacle::start() { _player = engine::World::current().findFirst<Gameplay::Player>(); }

std::function<void()> LogFlyObstacle::OnFlyFinish(void*) {
    return [] {
        if (engine::World::exists())
            if (auto* p = engine::World::current().findFirst<Gameplay::Player>()) p->isJumpingOnLog = false;
    };
}

void LogFlyObstacle::OnPlayer(Gameplay::Player*) {
    Gameplay::Player* player = _player.get();
    if (!player || player->isJumpingOnLog) return; // a log met during a hop is used up without a hop
    GameplaySettings* s = GameplaySettings::Instance();
    engine::Transform* folder = player->PiecesFolder();
    // This exit must stay above the flag: with the flag up and no tween started, no callback would
    // lower it and later logs would be ignored.
    if (!s || !folder) return;
    player->isJumpingOnLog = true;
    s->player.logFlyJump.toIsZero = true;
    s->player.logFlyJump.Play(*folder).setRelative().onComplete(OnFlyFinish());
}

} // namespace Zemra
