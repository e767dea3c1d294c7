#pragma once
// A keyframed animation of a model's child objects, written in assets/clips/NAME.json as
// {"class": "AnimationClip", "fields": {"loop": true, "tracks": [...]}} (see docs/animation-clips.md).

#include "engine/animation/ClipTrack.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace engine {

/// A settings asset of the class "AnimationClip": tracks of local position, rotation and scale keys.
struct AnimationClip {
    bool loop = true;              ///< wrap around at the end; otherwise hold the last pose and stop
    float length = 0.0f;           ///< seconds; 0 takes the latest key of any track
    std::vector<ClipTrack> tracks; ///< one per animated object

    /// @return the clip's length in seconds: `length` when set, else its latest key (0 for no keys)
    float duration() const;
};

/// A clip by asset name ("clips/PassengerRun"), loaded once and shared.
using AnimationClipRef = SettingsRef<AnimationClip>;

/// Register the "AnimationClip" asset class and the clip player and animator components.
void registerAnimationClasses();

} // namespace engine
