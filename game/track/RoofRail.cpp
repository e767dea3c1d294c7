/*
 * Takes the player across a pair of rails between two touch detectors. The entry detector leads to
 * StartRail, which jumps the character on, zooms the camera and compares the piece count with
 * _distance; the end of that jump calls StartDownside, which sets the slide speeds. The exit
 * detector leads to FinishRail, which counts the pieces again and either jumps off and undoes
 * these changes or breaks the stick. Both ends share _crashing, so the exit does not repeat a
 * crash that the entry has scheduled.
 */
#include "game/track/RoofRail.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/components/ObjectTweens.h"
#include "game/cameras/CameraZoom.h"
#include "game/cameras/TransformHook.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/track/PlayerOnceTouchDetector.h"
#include "game/utilities/ActivationSugar.h"

#include <cmath>

namespace Zemra {

using Gameplay::GameplaySettings;

namespace {
// The instance is looked up on each call, so its settings replace the defaults as soon as it
// exists. The fallback is static because a reference to it is returned.
const Gameplay::PlayerData& playerSettings() {
    static const Gameplay::PlayerData fallback{};
    GameplaySettings* s = GameplaySettings::Instance();
    return s ? s->player : fallback;
}
} // namespace

float RoofRail::RailHeight() const {
    engine::SceneObject* rail = _rails.empty() ? nullptr : _rails[0].get();
    if (!rail) return 0;
    return rail->transform().localScale().x * 0.5f + transform().position().y;
}

float RoofRail::RailLength() const {
    engine::SceneObject* rail = _rails.empty() ? nullptr : _rails[0].get();
    return rail ? rail->transform().localScale().z : 0.0f;
}

// Each Ref is looked up only while it is empty, so onEnable may find nothing and StartRail or
// FinishRail tries again. The movement can still be null when a player is returned.
Gameplay::Player* RoofRail::BindPlayer() {
    engine::World& w = engine::World::current();
    if (!_player) _player = w.findFirst<Gameplay::Player>();
    if (!_playerMovement) _playerMovement = w.findFirst<Gameplay::PlayerMovement>();
    return _player.get();
}

// Reads _player without binding it and gives 0 while there is none, so callers bind first.
int RoofRail::PieceCount() const {
    Gameplay::Player* p = _player.get();
    engine::Transform* folder = p ? p->PiecesFolder() : nullptr;
    return folder ? folder->childCount() : 0;
}

void RoofRail::onEnable() {
    BindPlayer();
    engine::Ref<RoofRail> self(this);
    if (PlayerOnceTouchDetector* enter = _playerEnterDetector.get()) {
        _enterToken = enter->Detected.subscribe([self] {
            if (RoofRail* r = self.get()) r->StartRail();
        });
        // Kept apart from _playerEnterDetector so that onDisable returns the token to the detector
        // that issued it, even if the field has changed since.
        _subscribedEnter = enter;
    }
    if (PlayerOnceTouchDetector* finish = _playerFinishDetector.get()) {
        _finishToken = finish->Detected.subscribe([self] {
            if (RoofRail* r = self.get()) r->FinishRail();
        });
        _subscribedFinish = finish;
    }
    if (engine::SceneObject* effect = _slideEffect.get()) {
        for (auto* hook : effect->getComponentsInChildren<Common::TransformHook>(true))
            hook->setEnabled(false);
        effect->setActive(false);
    }
}

void RoofRail::onDisable() {
    if (PlayerOnceTouchDetector* d = _subscribedEnter.get()) d->Detected.unsubscribe(_enterToken);
    if (PlayerOnceTouchDetector* d = _subscribedFinish.get()) d->Detected.unsubscribe(_finishToken);
    _subscribedEnter = {};
    _subscribedFinish = {};
}

void RoofRail::AddZoom(float delta) {
    if (CameraZoom* zoom = engine::World::current().findFirst<CameraZoom>()) zoom->Zoom(zoom->Zoom() + delta);
}

void RoofRail::StartRail() {
    if (!BindPlayer()) return;
    PlayerJumpOn();
    AddZoom(_cameraDistanceEffect);
    Utilities::ActivationSugar::On(_slideEffect, 0.1f, true);
    // With _distance 4, four pieces bridge the rails and three schedule the crash.
    if (_distance > static_cast<float>(PieceCount())) {
        _crashing = true;
        invoke("CrashPlayer", 0.3f);
    }
}

void RoofRail::PlayerJumpOn() {
    Gameplay::Player& player = *_player;
    player.OnRail();
    Gameplay::PlayerMovement* movement = _playerMovement.get();
    if (movement) movement->canHandle = false;
    engine::Transform& character = player.transform();
    glm::vec3 at = character.position();
    character.setPosition({0, at.y, at.z});
    const float n = static_cast<float>(PieceCount());
    const glm::vec3 p = transform().position();
    const Gameplay::PlayerData& s = playerSettings();
    // The character lands at one end of the stick turned sideways: 5 pieces give X = -2, so the
    // stick spans -2 to 2.
    glm::vec3 landing(-0.5f * (n - 1), p.y + _railBeginAnchor.x, p.z + _railBeginAnchor.y);
    engine::Ref<RoofRail> self(this);
    engine::ObjectTweens::jump(character, landing, _jumpHeightt, 1, s.jumpDuration)
        .setEase(s.jumpEase)
        .onComplete([self] {
            if (RoofRail* r = self.get()) r->StartDownside();
        });
    // Two steps of half a jumpDuration each fill the time of the jump: first to (-10, 45, 0)
    // degrees, then to (0, 90, 0), where the stick lies crosswise.
    RotateJumpTween(-1, -1, 1).onComplete([self] {
        if (RoofRail* r = self.get()) r->RotateJumpTween(0, -2, 1);
    });
}

void RoofRail::StartDownside() {
    Gameplay::PlayerMovement* movement = _playerMovement.get();
    if (movement) {
        float qx = transform().rotation().x;
        // Without a rail 0, RailLength gives 0 and the slide gets no vertical speed.
        movement->verticalSpeed = _angleFactor * (std::sin(qx) * RailLength() * _playerSpeedFactor);
        movement->speedFactorr = _playerSpeedFactor;
    }
    if (engine::SceneObject* effect = _slideEffect.get())
        if (Gameplay::Player* p = _player.get()) effect->transform().setParent(&p->transform(), true);
}

void RoofRail::FinishRail() {
    if (!BindPlayer()) return;
    if (_distance > static_cast<float>(PieceCount())) {
        // Pieces were lost on the way: the stick no longer bridges the rails and breaks here.
        if (!_crashing) {
            _crashing = true;
            CrashPlayer();
        }
        return;
    }
    PlayerJumpOff();
    AddZoom(-_cameraDistanceEffect);
    StopSlideEffect();
}

void RoofRail::PlayerJumpOff() {
    Gameplay::Player& player = *_player;
    if (Gameplay::PlayerMovement* movement = _playerMovement.get()) {
        movement->verticalSpeed = 0;
        movement->canHandle = true;
        movement->speedFactorr = 1;
    }
    const float n = static_cast<float>(PieceCount());
    const glm::vec3 p = transform().position();
    const Gameplay::PlayerData& s = playerSettings();
    // The stick points forward again, so the character lands one stick length before the anchor: 5
    // pieces with a pieceLength of 1 put it 5 units back.
    glm::vec3 landing(p.x, p.y + _nextRoadStartAnchor.x, p.z + _nextRoadStartAnchor.y - s.pieceLength * n);
    engine::ObjectTweens::jump(player.transform(), landing, _jumpHeightt, 1, s.jumpDuration)
        .setEase(s.jumpEase);
    engine::Ref<RoofRail> self(this);
    // The swing back passes through the same tilted pose, (-10, 45, 0), and ends at (0, 0, 0).
    RotateJumpTween(-1, -1, 1).onComplete([self] {
        if (RoofRail* r = self.get()) r->RotateJumpTween(0, 0, 1);
    });
}

engine::TweenHandle RoofRail::RotateJumpTween(int a, int b, int c) {
    Gameplay::Player* p = _player.get();
    engine::Transform* folder = p ? p->PiecesFolder() : nullptr;
    if (!folder) return {};
    const Gameplay::PlayerData& s = playerSettings();
    // Our positive yaw turns +Z towards +X, so the swing turns by -45 b degrees: the stick then reaches
    // from the character at X = -(n - 1) / 2 across both rails to +(n - 1) / 2.
    glm::vec3 euler(10.0f * static_cast<float>(a), -45.0f * static_cast<float>(b), 0.0f);
    return engine::ObjectTweens::localRotate(*folder, euler, s.jumpDuration * 0.5f * static_cast<float>(c))
        .setEase(s.jumpEase);
}

void RoofRail::CrashPlayer() {
    if (Gameplay::Player* p = BindPlayer()) p->CrashEntireStick();
    StopSlideEffect();
}

void RoofRail::StopSlideEffect() {
    engine::SceneObject* effect = _slideEffect.get();
    if (!effect) return;
    // StartDownside parented the effect to the character; detaching it first keeps it from moving
    // on with the player.
    effect->transform().setParent(nullptr, true);
    for (auto* ps : effect->getComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->looping = false;
        ps->Stop();
    }
}

} // namespace Zemra
