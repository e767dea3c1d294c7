#pragma once
// A virtual camera: a pose that can drive the rendering camera. The camera brain picks the enabled
// virtual camera of highest priority and blends to it when that changes (see docs/cameras.md).

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace engine {

/// The framing stage: where the camera stands relative to its follow target.
struct CameraFraming {
    float cameraDistance = 10.0f; ///< metres behind the follow target along the camera's view
    glm::vec2 screenOffset{0.0f}; ///< where the follow target appears, in screen sizes from the centre
    glm::vec3 damping{0.0f};      ///< seconds to close most of a gap along the camera's right, up and
                                  ///< forward axes; 0 follows rigidly
    float viewMargin = 0.1f;      ///< share of each half screen kept clear around the keep-in-view target
    /// The fields as written in assets.
    /// The fields as written in assets.
    static void describe(Fields<CameraFraming>& f);
};

/// The noise stage: smooth deterministic shake on top of the framed pose.
struct CameraNoise {
    float amplitudeGain = 0.0f;                    ///< scales every amplitude; 0 is still
    float frequencyGain = 1.0f;                    ///< scales the frequency
    glm::vec3 positionAmplitude{0.3f, 0.3f, 0.1f}; ///< metres along the camera's own axes at gain 1
    glm::vec3 rotationAmplitude{1.0f, 1.0f, 0.5f}; ///< degrees about the camera's own axes at gain 1
    float frequency = 1.0f;                        ///< noise cycles per second at gain 1
    int seed = 0;                                  ///< another seed gives another, equally smooth, path
    /// The fields as written in assets.
    /// The fields as written in assets.
    static void describe(Fields<CameraNoise>& f);
};

class VirtualCamera : public Component {
  public:
    // choice
    int priority = 10; ///< the enabled camera of highest priority drives the rendering camera
    // targets
    Ref<Transform> follow; ///< framed by the framing stage; without it the camera stands where its object is
    Ref<Transform> lookAt; ///< the camera turns to face it; without it the object's rotation is the view
    Ref<Transform> keepInView; ///< with a follow target: the distance grows so that this point and its
                               ///< mirror through the target stay on screen (both ends of what is framed)
    // lens and stages
    float fieldOfView = 60.0f; ///< vertical, degrees
    CameraFraming framing;
    CameraNoise noise;

    /// @return the pose computed by the last updatePose()
    const CameraPose& pose() const { return pose_; }
    /// Compute the pose for this frame: framing (damped by dt), aim, then noise. The first call places
    /// the camera without damping. dt 0 or less changes no damping or noise state.
    void updatePose(float dt);
    /// Forget the damping state, so the next updatePose() places the camera exactly.
    void snap() { tracking_ = false; }
    /// @return the framing distance used by the last updatePose() (cameraDistance or more)
    float currentDistance() const { return distance_; }
    /// @return a number that grows with every enable of any virtual camera: the later, the larger
    std::uint64_t enableOrder() const { return enableOrder_; }

    /// Stamps the enable order (the brain prefers the camera enabled last among equal priorities).
    void onEnable() override;
    /// The brain updates virtual cameras; they need no ticks of their own.
    bool wantsTicks() const override { return false; }

  private:
    CameraPose pose_;
    glm::vec3 tracked_{0.0f}; ///< damped framing position
    bool tracking_ = false;
    float distance_ = 0;
    double noiseTime_ = 0; ///< noise cycles so far
    std::uint64_t enableOrder_ = 0;
};

} // namespace engine
