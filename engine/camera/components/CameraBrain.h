#pragma once
// Drives the rendering camera from the virtual cameras after the late ticks, before rendering: the
// enabled virtual camera of highest priority (ties: the one enabled last) gives the pose, and a change
// of that camera blends from the previous pose over the blend the settings name for the pair.

#include "engine/camera/CameraBlends.h"
#include "engine/camera/CameraPose.h"
#include "engine/camera/components/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <memory>

namespace engine {

class CameraBrain : public System {
  public:
    /// The blends come from "resources/CameraBlends" (read at the first change of camera) when that asset
    /// exists; otherwise every change blends by the built-in default (1 s, InOutCubic).
    CameraBrain();
    ~CameraBrain() override;

    /// @return the running camera brain, or null
    static CameraBrain* current();

    /// Use these blends instead of the asset's (tests and tools); null restores the built-in default.
    void setBlends(std::shared_ptr<const CameraBlends> blends);
    /// @return the blends in use (the asset's, read on first use, or those set)
    const CameraBlends& blends() const;

    /// @return the virtual camera that drives the rendering camera now, or null
    VirtualCamera* liveCamera() const { return live_.get(); }
    /// @return true while a change of camera is being blended
    bool isBlending() const { return blending_; }
    /// @return the eased progress of the running blend in [0, 1]; 1 when none runs
    float blendProgress() const;
    /// @return the pose given to the rendering camera in the last frame
    const CameraPose& output() const { return output_; }

    /// Choose, blend and place the rendering camera (the main camera) for this frame.
    void afterLateTicks() override;
    /// Forget the live camera, so the first camera of the next scene cuts in without a blend.
    void sceneUnloading() override;
    /// Before the render system (100), after the tweens.
    int order() const override { return 50; }

    /// Run one camera step with explicit times (what afterLateTicks does with the frame's times).
    void step(float scaledDt, float unscaledDt);

  private:
    mutable std::shared_ptr<const CameraBlends> blends_;
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_; ///< the camera blended away from while it lives and the blend began clean
    CameraPose fromPose_;     ///< the pose blended away from when from_ is empty
    CameraBlend blend_;
    float blendElapsed_ = 0;
    bool blending_ = false;
    bool hasOutput_ = false;
    CameraPose output_;
    static CameraBrain* current_;
};

} // namespace engine
