#pragma once
// A ball joint with a swing cone and a twist limit: shoulders, hips, necks.

#include "engine/physics/components/Joint.h"

namespace engine {

/// A cone-twist joint. `axis` is the twist axis (a limb's length); it may swing `swing1Limit` degrees
/// either way about `swingAxis` and `swing2Limit` about the axis square to both, and twist about
/// itself `twistLimit` degrees either way. Limits below 0 count as 0.
class CharacterJoint : public Joint {
  public:
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f}; ///< local; the first swing turns about it (made square to axis)
    float swing1Limit = 45.0f;             ///< degrees either way about swingAxis
    float swing2Limit = 45.0f;             ///< degrees either way about the third axis
    float twistLimit = 20.0f;              ///< degrees either way about axis

  protected:
    void describe(physics::JointDesc& desc) const override;
    glm::vec3 secondaryAxis() const override { return swingAxis; }
};

} // namespace engine
