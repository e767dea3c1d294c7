#pragma once
// How long the change from one driving virtual camera to another takes: a default, and blends for
// chosen pairs of cameras, read from the settings asset "resources/CameraBlends".

#include "engine/core/Reflect.h"
#include "engine/tween/Ease.h"

#include <string>
#include <vector>

namespace engine {

/// One blend: its length and curve.
struct CameraBlend {
    float time = 1.0f;            ///< seconds of unscaled time; 0 or less cuts at once
    Ease ease = Ease::InOutCubic; ///< the curve of the blend's progress
    /// The fields as written in assets.
    /// The fields as written in assets.
    static void describe(Fields<CameraBlend>& f);
};

/// The blend for a change between two cameras named by their scene objects ("*" matches any camera).
struct CameraPairBlend {
    std::string from; ///< the camera that drove until now, or "*"
    std::string to;   ///< the camera that takes over, or "*"
    CameraBlend blend;
    /// The fields as written in assets.
    /// The fields as written in assets.
    static void describe(Fields<CameraPairBlend>& f);
};

/// The settings asset of camera blends (class "CameraBlends").
class CameraBlends {
  public:
    CameraBlend defaultBlend;            ///< used when no pair matches
    std::vector<CameraPairBlend> blends; ///< the first matching pair wins; exact names before "*"

    /// @return the blend for a change from `from` to `to`: an exact pair, then a pair with one "*",
    /// then "*" to "*", else the default
    const CameraBlend& find(const std::string& from, const std::string& to) const;

    /// Register the asset class with the class registry (once per process is enough).
    static void registerClass();
};

} // namespace engine
