/*
 * Turns an object a little in each tick of the chosen kind. Creation draws the speed and fixes the
 * axis; after that the three tick hooks all lead to one shared step, and _updateType lets just one
 * of them through.
 */
#include "game/animation/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Rigidbody.h"
#include "game/utilities/ZMath.h"

#include <fmt/format.h>

namespace Zemra::Common {

using Utilities::ZMath;

void Rotator::RecalculateSpeed() {
    // With isRandom off, Speed() gives (speed, speed), a range of one value, so one call serves
    // both cases.
    _calculatedSpeed = ZMath::RandomFloat(Speed());
    if (_randomizeSign) _calculatedSpeed *= static_cast<float>(ZMath::RandomSign());
}

void Rotator::InitTorqueVector() {
    _torqueVector = AxisVector(_axis, 1.0f);
}

void Rotator::awake() {
    _rigidbody = getComponent<engine::Rigidbody>();
    if (_useRigidbody && !_rigidbody)
        engine::Log::error(
            fmt::format("Rotator on \"{}\" should turn through a rigid body, but the object has none; it "
                        "turns its transform instead",
                        gameObject().name()));
    // Later edits to speed or _speed have no effect until RecalculateSpeed is called again,
    // whereas speedFactor is read on every turn.
    RecalculateSpeed();
    InitTorqueVector();
}

void Rotator::update() {
    if (_updateType == UpdateType::FrameTick) Rotate();
}

void Rotator::fixedUpdate() {
    if (_updateType == UpdateType::PhysicsTick) Rotate();
}

void Rotator::lateUpdate() {
    if (_updateType == UpdateType::LateTick) Rotate();
}

void Rotator::Rotate() {
    // At 90 degrees per second, a factor of 1 and a tick of 0.02 seconds, this is 1.8 degrees
    // about the axis.
    const glm::vec3 turn = _torqueVector * _calculatedSpeed * speedFactor * engine::Time::deltaTime();
    // The comparison is exact, so a change in tick length, speed or factor rebuilds the
    // quaternion.
    if (!_hasStep || turn != _lastTurn) {
        _lastStep = engine::eulerToQuat(turn);
        _lastTurn = turn;
        _hasStep = true;
    }
    const glm::quat step = _lastStep;
    engine::Transform& t = transform();
    // A body follows its transform's pose at its next physics step: turning the pose is turning the body.
    // Either way the turn is about the object's own axes.
    if (_useRigidbody && _rigidbody)
        t.setRotation(t.rotation() * step);
    else
        t.setLocalRotation(t.localRotation() * step);
}

} // namespace Zemra::Common
