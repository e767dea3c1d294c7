#pragma once
// The animation controller of a model: while enabled it keeps the model's clip player running.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

/// The model's controller. While enabled and active, a clip player on the same object that has
/// nothing to play is given `defaultClip`; switching the controller off leaves the pose to others
/// (a ragdoll). It never changes a clip that is playing.
class Animator : public Component {
  public:
    AnimationClipRef defaultClip; ///< played when the clip player is idle; empty for none

    void update() override;
};

} // namespace engine
