#pragma once
// A list of clips that players choose from (a settings asset referenced by name, e.g. resources/CoinSound).

#include "engine/audio/components/AudioClipRef.h"

#include <vector>

namespace Zemra::Audio {

/// One asset can give many players the same choice of clips.
class AudioData {
  public:
    std::vector<engine::AudioClipRef> clips; ///< the clips to choose from
};

} // namespace Zemra::Audio
