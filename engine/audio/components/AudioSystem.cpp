/*
 * Advances the output's clock by unscaled frame time; the scaled time is ignored.
 */
#include "engine/audio/components/AudioSystem.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioSystem::afterRoutines(float, float unscaledDt) {
    Audio::device().advance(unscaledDt);
}

} // namespace engine
