#pragma once

namespace Zemra::Audio {

/// Register the clip lists, the audio players and the sound hooks of the run (and the engine's audio
/// source they play on).
void RegisterAudioClasses();

} // namespace Zemra::Audio
