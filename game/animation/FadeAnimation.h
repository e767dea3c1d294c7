#pragma once

#include "game/animation/ZAnimation.h"

namespace Zemra::Animations {

/// Fades the alpha of the object's renderer colour and of its UI graphic to a drawn value.
class FadeAnimation : public ZAnimation {
  public:
    /// The error raised when the object has neither a renderer nor a UI graphic to fade.
    static constexpr const char* NothingToFadeMessage =
        "Can`t fade because there is no maskable or SpriteRenderer!";

  protected:
    /// Both fade when both exist (each to its own draw); the graphic's tween is the one returned and
    /// managed, the renderer's then runs on its own. Throws InvalidOperationError with neither.
    engine::TweenHandle CreateAnimation() override;
};

} // namespace Zemra::Animations
