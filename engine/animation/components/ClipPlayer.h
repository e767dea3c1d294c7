#pragma once
// Plays animation clips on the child objects of its scene object.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class Transform;

/// Samples one clip per frame (scaled game time) into the local poses of the objects its tracks name,
/// with a crossfade when the clip changes. A track whose object is missing is reported once and skipped.
class ClipPlayer : public Component {
  public:
    // designer fields
    AnimationClipRef clip;   ///< played at the first frame when playOnStart is set
    float speed = 1.0f;      ///< playback rate; 0 holds the pose, negative values play backwards
    float crossfade = 0.15f; ///< seconds over which a new clip takes over from the pose it meets
    bool playOnStart = true;

    /// Start a clip from its beginning, fading from the current pose over `fade` seconds (a negative
    /// fade uses `crossfade`). Playing the clip that is already playing restarts it. A null clip stops.
    void play(const AnimationClipRef& next, float fade = -1.0f);
    /// Stop where the clip is: the objects keep their pose.
    void stop();
    /// @return true while a clip plays (a clip that does not loop stops after its last key)
    bool isPlaying() const { return playing_; }
    /// @return the clip playing or last played (empty before the first play)
    const AnimationClipRef& current() const { return current_; }
    /// @return seconds into the current clip
    float time() const { return time_; }
    /// Move the current clip to a time (seconds) and apply its pose at once.
    void setTime(float seconds);

    void start() override;
    void update() override;

  private:
    struct Bound {
        Ref<Transform> target;     ///< the animated object
        const ClipTrack* track;    ///< in current_
        glm::vec3 fromPosition{0}; ///< pose at the switch, faded out over the crossfade
        glm::quat fromRotation{1, 0, 0, 0};
        glm::vec3 fromScale{1};
    };
    void bind();
    void apply(float fadeWeight);

    AnimationClipRef current_;
    std::vector<Bound> bound_;
    float time_ = 0.0f;
    float fadeLength_ = 0.0f;
    float fadeTime_ = 0.0f;
    bool playing_ = false;
};

} // namespace engine
