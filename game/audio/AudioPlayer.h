#pragma once
// Plays a random clip of its AudioData on the audio source of its object: on request, at the first frame,
// or again and again with a new clip each time the last one has had time to end.

#include "engine/audio/components/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/audio/AudioData.h"

namespace Zemra::Audio {

class AudioPlayer : public engine::Component {
  public:
    // settings
    engine::SettingsRef<AudioData> audioResource; ///< the clips to choose from
    bool playOnStart = false;                     ///< play at the first frame
    bool isLooped = false;             ///< when a clip has had time to end, play again with a new clip
    bool clipsAlwaysDifferent = false; ///< a new pick differs from the clip set now, when the list allows
    // run time
    engine::Ref<engine::AudioSource> audioSource; ///< the source on the same object

    /// Pick a clip and play it from its beginning now; with isLooped, play again after that clip's
    /// length of game time. Throws MissingReferenceError without audioResource, and the list error of
    /// EnumerableSugar::GetRandomElement for an empty list; nothing plays then.
    void Play();
    /// Call Play by name after delay seconds of game time (each call schedules one play).
    void Play(float delay);

    // engine hooks
    /// Takes the source on the object (adding one when there is none), switches off its own play on
    /// enable, and plays when playOnStart.
    void start() override;
    bool wantsTicks() const override { return false; }

  protected:
    /// Set a random clip of the list on the source. With clipsAlwaysDifferent a pick equal to the clip
    /// set before is drawn again while the list holds another clip; a list without one keeps the pick.
    void RandomizeClips();

  private:
    engine::AudioSource& Source();
};

} // namespace Zemra::Audio
