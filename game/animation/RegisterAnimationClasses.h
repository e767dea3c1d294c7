#pragma once

namespace Zemra::Animations {

/// Register the animation components, the motion and lifetime components and the TweenSettings settings
/// class with the engine's class registry, under their class names with their fields. Safe to call more
/// than once.
void RegisterAnimationClasses();

} // namespace Zemra::Animations
