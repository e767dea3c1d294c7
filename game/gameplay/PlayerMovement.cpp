/*
 * Moves the player forward each frame and shifts it sideways by how far the finger's point on the
 * road has travelled. Everything scales through speedFactorr, which the run, the finish and the
 * heap tween write here and other objects may set too. Steering works on differences between
 * successive ray hits, so a press has to record one point before it can move anything. Settings
 * and camera are fetched in start, and steering does nothing without them.
 */
#include "game/gameplay/PlayerMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/tween/components/ObjectTweens.h"
#include "game/core/GameStateMachine.h"
#include "game/core/PlayerSettings.h"
#include "game/core/RunningState.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/Player.h"
#include "game/utilities/MathSugar.h"
#include "game/utilities/ZInput.h"
#include "game/utilities/ZRay.h"

namespace Zemra::Gameplay {

using Utilities::ZInput;

void PlayerMovement::start() {
    _s = GameplaySettings::Instance();
    if (!_s)
        engine::Log::error(
            fmt::format("PlayerMovement on \"{}\": the gameplay settings did not load (see the "
                        "error above); the player cannot be steered",
                        gameObject().name()));
    _player = getComponent<Player>();
    _camera = engine::Camera::first();
}

void PlayerMovement::update() {
    float dt = engine::Time::deltaTime();
    // With forward speed 8, factor 0.5 and a frame of 0.02 seconds, the player advances 0.08. This
    // runs even when steering is off, so pausing input does not stop the motion.
    transform().translate(glm::vec3(0, verticalSpeed, _forwardSpeed * speedFactorr) * dt);
    if (canHandle && !PlayerSettings::Paused()) {
        if (_s) NewInput(0, 0, _s->road.width);
    } else {
        // A press that spans a rail starts afresh afterwards: no jump by the finger's travel meanwhile.
        _mousePresses = 0;
        _previousXKnown = false;
    }
}

void PlayerMovement::NewInput(float, float, float roadWidth) {
    if (!ZInput::IsMousePressing()) {
        _mousePresses = 0;
        _previousXKnown = false;
        return;
    }
    _mousePresses += 1;
    engine::Camera* camera = _camera.get();
    if (!camera || !_s) return;
    engine::Ray ray = camera->screenPointToRay(engine::InputState::current().mousePosition());
    auto hit = engine::Physics::raycast(ray.origin, ray.direction, 999, _s->player.groundLayer);
    if (!hit) return; // finger above the horizon: neither the player nor the last point moves
    float x = hit->point.x;
    float p = _previousX;
    bool known = _previousXKnown;
    // The point is stored before the early return below, so the next frame has something to
    // compare with.
    _previousX = x;
    _previousXKnown = true;
    // The first hit of a press only records where the finger is (also when earlier frames missed).
    if (_mousePresses < 2 || !known) return;
    glm::vec3 local = transform().localPosition();
    // On a road 6 wide, a player at 2.8 with the finger moving 0.5 would reach 3.3 and is held at
    // 3. The stored finger point still advances, so moving back responds at once.
    local.x = Utilities::MathSugar::Clamp(local.x + (x - p), -roadWidth / 2, roadWidth / 2);
    transform().setLocalPosition(local);
}

void PlayerMovement::OnCrashInHeap() {
    if (!_s) return;
    // Half the duration goes down and half comes back: 1 second means 0.5 to the reduced factor,
    // then 0.5 up to 1.
    float h = _s->player.speedDecreaseDuration * 0.5f;
    engine::Ref<PlayerMovement> self(this);
    auto get = [this] { return speedFactorr; };
    auto set = [this](const float& v) { speedFactorr = v; };
    engine::ObjectTweens::value<float>(*this, get, set, _s->player.speedDecreaseFactor, h)
        .onComplete([self, get, set, h] {
            // The component may be gone when the first half ends, so the weak reference is checked
            // before the second tween starts.
            if (PlayerMovement* m = self.get()) engine::ObjectTweens::value<float>(*m, get, set, 1.0f, h);
        });
}

void PlayerMovement::OldInput(float xSwift, float xPosition, float roadWidth) {
    _horizontalVelocity = 0;
    // Sideways motion is allowed only while there is road left in that direction; pushing outward
    // at an edge tries the trampoline instead. A swift of zero counts as leftward.
    if ((xSwift > 0 && xPosition < roadWidth / 2) || (xSwift <= 0 && xPosition > -roadWidth / 2))
        _horizontalVelocity = xSwift;
    else
        CheckForTrampolineEffect();
    transform().translate(glm::vec3(_horizontalVelocity * engine::Time::deltaTime(), 0, 0));
}

void PlayerMovement::CheckForTrampolineEffect() {
    engine::Transform* ray = _groundRay.get();
    engine::Rigidbody* body = _rigidbody.get();
    if (!ray || !body || !_s) return;
    if (Utilities::ZRay::IsForwardHit(*ray, _s->player.groundRayLength, _s->player.groundLayer))
        body->AddForce({0, _jumpPower, 0}, engine::ForceMode::Impulse);
}

void PlayerMovement::OnGameRun() {
    // A run that resumes after the pause keeps the speed it had (a heap's slow-down included).
    if (GameStateMachine* machine = StateMachine(); machine && machine->Count<RunningState>() > 1) return;
    speedFactorr = 1;
}

void PlayerMovement::OnGameFinish() {
    speedFactorr = 0;
    setEnabled(false); // the frame tick stops for good, whatever a heap's tween still writes
}

} // namespace Zemra::Gameplay
