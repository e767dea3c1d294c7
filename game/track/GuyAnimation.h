#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class ClipPlayer;
}

namespace Zemra {

/// A passenger model's clips and its seat offsets on a stick piece.
class GuyAnimation : public engine::Component {
  public:
    engine::Ref<engine::ClipPlayer> clipPlayer; ///< plays the clips below
    engine::AnimationClipRef hand;              ///< waiting on the road
    engine::AnimationClipRef run;               ///< riding, odd reload count
    engine::AnimationClipRef sit;               ///< riding, even reload count
    glm::vec3 runOffset{0.0f};                  ///< local position on the piece, odd reload count
    glm::vec3 sitOffset{0.0f};                  ///< local position on the piece, even reload count

    /// Play a clip on the clip player (nothing without a player or a clip).
    void Play(const engine::AnimationClipRef& clip);
    bool wantsTicks() const override { return false; }
};

} // namespace Zemra
