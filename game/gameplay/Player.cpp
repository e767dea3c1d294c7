/*
 * Keeps the stick as an ordered row of children under the pieces folder and ends the run when that
 * row is empty. AddPiece appends at the far end, while crashing and melting both take pieces off
 * through DropLastPiece. The _pieces list follows the folder and gives AddPiece its next slot, so
 * start has to seed it with the first piece before others join. Each frame, update either pushes
 * the end state or lets sunken pieces rise back.
 */
#include "game/gameplay/Player.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "game/animation/TweenSugar.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/PassengersPickerBase.h"
#include "game/gameplay/PickableStickPiece.h"
#include "game/gameplay/PlayerCollider.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/health/HealthSugar.h"
#include "game/utilities/ZMath.h"

namespace Zemra::Gameplay {

namespace {
float pieceLength() {
    GameplaySettings* s = GameplaySettings::Instance();
    return s ? s->player.pieceLength : 0.0f;
}
} // namespace

Player::Player() : ReloadsCount(std::make_unique<DataContainer<int>>(0)) {}

// Slots count from zero, so three pieces of length 0.5 give 1.0. An empty or absent folder gives
// minus one piece length.
float Player::LastPieceZ() const {
    engine::Transform* folder = PiecesFolder();
    return pieceLength() * static_cast<float>((folder ? folder->childCount() : 0) - 1);
}

void Player::start() {
    // Without a machine the run cannot end: logged here, once, naming the machine and the player.
    _gsm = RequireLazy<GameStateMachine>(*this);
    engine::World& w = gameObject().world();
    _movement = w.findFirst<PlayerMovement>();
    _picker = w.findFirst<PassengersPickerBase>();
    if (auto* first = getComponentInChildren<PlayerCollider>()) _pieces.emplace_back(&first->transform());
    engine::Transform* folder = PiecesFolder();
    if (folder && folder->childCount() > 0)
        if (auto* r = folder->child(0).gameObject().getComponentInChildren<engine::MeshRenderer>(true))
            _stickMaterial = r->material;
    // The melt effect and the fracture debris both take the first piece's material, so they match
    // the stick.
    if (auto* effect = _meltEffect.get()) effect->setMaterial(_stickMaterial);
}

void Player::update() {
    engine::Transform* folder = PiecesFolder();
    if (!folder) return;
    GameStateMachine* gsm = _gsm.get();
    // Emptiness is tested here and not where pieces are dropped, so the outcome is the same
    // whichever way the last one left.
    if (folder->childCount() == 0) {
        if (gsm) {
            if (_isFinishCrossed)
                gsm->PushSafely<WinState>();
            else
                gsm->PushSafely<LoseState>();
        }
        return;
    }
    // Sunken pieces recover only while nothing melts and no end state has been pushed. With a
    // factor of 0.9, a height of -0.2 becomes -0.18 after one frame.
    if (!_isMelting && !(gsm && gsm->WasAny<WinState, LoseState>())) {
        GameplaySettings* s = GameplaySettings::Instance();
        float factor = s ? s->player.meltRecoverySpeedFactor : 0.0f;
        for (engine::Transform* piece : folder->children()) {
            glm::vec3 p = piece->localPosition();
            p.y *= factor;
            piece->setLocalPosition(p);
        }
    }
}

void Player::AddPiece(engine::Transform& newPiece) {
    engine::Transform* folder = PiecesFolder();
    if (!folder) {
        engine::Log::error("The player has no pieces folder; the picked piece stays where it is");
        return;
    }
    // The slot is counted from _pieces, not from the folder: with one piece seeded by start, the
    // next lands at one piece length.
    std::size_t n = _pieces.size();
    newPiece.setParent(folder, true);
    newPiece.setLocalPosition({0, 0, pieceLength() * static_cast<float>(n)});
    newPiece.setLocalRotation(glm::quat(1, 0, 0, 0));
    Utilities::TweenSugar::PunchGameplay(newPiece);
    if (!newPiece.gameObject().getComponent<PlayerCollider>())
        newPiece.gameObject().addComponent<PlayerCollider>();
    _pieces.emplace_back(&newPiece);
}

// Throws on a missing folder or an empty stick, so callers check childCount first. The piece is
// unparented before anything else, which is why a zero count further down means it was the last
// one.
engine::Transform* Player::DropLastPiece(bool isFracturePossible) {
    engine::Transform* folder = PiecesFolder();
    if (!folder || folder->childCount() == 0)
        throw engine::InvalidOperationError("The stick has no piece to drop");
    engine::Transform& last = folder->child(folder->childCount() - 1);
    last.setParent(nullptr, true);
    if (auto* body = last.gameObject().getComponent<engine::Rigidbody>()) body->setKinematic(false);
    if (!_picker) _picker = gameObject().world().findFirst<PassengersPickerBase>(); // made after the player
    if (PassengersPickerBase* picker = _picker.get()) picker->ThrowRiderOf(last);
    engine::World& w = gameObject().world();
    // Without its PlayerCollider the loose piece no longer sets off interactors that look for that
    // marker.
    if (auto* marker = last.gameObject().getComponent<PlayerCollider>()) w.destroy(*marker);
    if (auto* pickable = last.gameObject().getComponent<PickableStickPiece>()) w.destroy(*pickable);
    // Dead references are removed along with this piece; leftovers would inflate the count and
    // make AddPiece leave a gap.
    std::erase_if(_pieces, [&](const engine::Ref<engine::Transform>& r) { return r.get() == &last || !r; });
    if (isFracturePossible && folder->childCount() == 0) DestroyWithFracture(last);
    return &last;
}

void Player::DestroyWithFracture(engine::Transform& lastPiece) {
    const engine::TemplateRef* chosen = _isFinishCrossed ? nullptr : &_fracture;
    if (!chosen || !*chosen) return; // after the finish the piece falls away as a loose body
    // The debris needs the piece's world pose, so it is made before the piece is killed. The piece
    // goes even when no debris came back.
    engine::SceneObject* debris = engine::instantiate(*chosen, lastPiece.position(), lastPiece.rotation());
    if (debris)
        for (auto* r : debris->getComponentsInChildren<engine::MeshRenderer>(true))
            r->setMaterial(_stickMaterial);
    Utilities::HealthSugar::KillSelf(engine::Ref<engine::SceneObject>(&lastPiece.gameObject()), 0, false);
}

void Player::CrashEntireStick() {
    engine::Transform* folder = PiecesFolder();
    // Each pass unparents one child, so the loop ends. Passing false keeps the last piece from
    // being swapped for debris, and it is flung like the rest.
    while (folder && folder->childCount() > 0) {
        engine::Transform* piece = DropLastPiece(false);
        if (auto* body = piece->gameObject().getComponent<engine::Rigidbody>()) {
            body->AddForce(Utilities::ZMath::RandomPointInsideBox(1.0f), engine::ForceMode::Force);
            body->AddTorque(Utilities::ZMath::RandomPointInsideBox(360.0f), engine::ForceMode::Force);
        }
    }
    if (PlayerMovement* m = _movement.get()) {
        m->speedFactorr = 0;
        m->canHandle = false;
    }
    // LoseState is pushed at once, whatever _isFinishCrossed says.
    if (auto* gsm = RequireLazy<GameStateMachine>(*this)) gsm->Push<LoseState>();
}

void Player::Melt(float speed) {
    engine::Transform* folder = PiecesFolder();
    if (!folder || folder->childCount() == 0) return;
    if (auto* effect = _meltEffect.get()) effect->Play();
    // Each call restarts the timeout, so _isMelting clears 0.1 seconds after the latest call, not
    // the first.
    if (_meltCycle) stopRoutine(_meltCycle);
    _meltCycle = startRoutine(MeltTimeout());
    engine::Transform& last = folder->child(folder->childCount() - 1);
    glm::vec3 p = last.localPosition();
    // Calls add up: at speed 2 and a step of 0.02 seconds, one call sinks the piece by 0.04 and
    // two calls by 0.08.
    p.y -= speed * engine::Time::deltaTime();
    last.setLocalPosition(p);
    _isMelting = true;
    GameplaySettings* s = GameplaySettings::Instance();
    // Dropping with false leaves the fracture to this line, so it runs once, and for any melted
    // piece rather than just the last. The next call then sinks the new far end.
    if (p.y <= (s ? s->player.meltMinHeight : 0.0f)) DestroyWithFracture(*DropLastPiece(false));
}

engine::Routine Player::MeltTimeout() {
    co_await engine::WaitSeconds{0.1f};
    _isMelting = false;
    if (auto* effect = _meltEffect.get()) effect->Stop();
}

void Player::OnRail() {
    if (Railed.hasSubscribers()) Railed.invoke();
}

} // namespace Zemra::Gameplay
