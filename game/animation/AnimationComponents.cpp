// The tweens the four animation components build.

#include "engine/core/Errors.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/tween/components/ObjectTweens.h"
#include "engine/ui/Graphic.h"
#include "game/animation/FadeAnimation.h"
#include "game/animation/GraphicFade.h"
#include "game/animation/MovementAnimation.h"
#include "game/animation/RotateAnimation.h"
#include "game/animation/ScaleAnimation.h"
#include "game/utilities/ZMath.h"

namespace Zemra::Animations {

using engine::ObjectTweens;
using Utilities::ZMath;

engine::TweenHandle FadeAnimation::CreateAnimation() {
    engine::MeshRenderer* renderer = getComponent<engine::MeshRenderer>();
    engine::Graphic* graphic = getComponent<engine::Graphic>();
    // Checked before a tween is made, so a failed call starts nothing.
    if (!renderer && !graphic) throw engine::InvalidOperationError(NothingToFadeMessage);
    engine::TweenHandle last;
    if (renderer) {
        const float alpha = ZMath::RandomFloat(To());
        last = ObjectTweens::fade(*renderer, alpha, CalculatedDuration());
    }
    if (graphic) {
        const float alpha = ZMath::RandomFloat(To());
        last = FadeGraphic(*graphic, alpha, CalculatedDuration());
    }
    return last;
}

engine::TweenHandle MovementAnimation::CreateAnimation() {
    const float amount = ZMath::RandomFloat(To());
    // The drawn amount counts only outside end-point mode: 2 on the Y axis gives (0, 2, 0).
    glm::vec3 point = IsEndPointMode() ? _endPoint : Common::AxisVector(_axis, amount);
    engine::Transform& t = transform();
    // The tween ends where the object stands now and starts at the point. When relative, the point
    // is an offset: an object at (1, 0, 0) with (0, 2, 0) starts at (1, 2, 0) and returns to (1,
    // 0, 0).
    if (_isFrom) {
        if (_isRelative) point += t.position();
        return ObjectTweens::move(t, t.position(), CalculatedDuration()).from(point);
    }
    return ObjectTweens::move(t, point, CalculatedDuration());
}

engine::TweenHandle RotateAnimation::CreateAnimation() {
    // Copied whenever a tween is made, so a changed field takes effect with the next one.
    isIncremental = _isIncremental;
    const float angle = ZMath::RandomFloat(To());
    return ObjectTweens::rotate(transform(), Common::AxisVector(_axis, angle), CalculatedDuration());
}

engine::TweenHandle ScaleAnimation::CreateAnimation() {
    // One draw serves all three axes: 1.5 gives (1.5, 1.5, 1.5), whatever the proportions were
    // before.
    const float scale = ZMath::RandomFloat(To());
    return ObjectTweens::scale(transform(), glm::vec3(scale), CalculatedDuration());
}

} // namespace Zemra::Animations
