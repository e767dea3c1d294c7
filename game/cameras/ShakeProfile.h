#pragma once
// How a camera shakes: a settings asset ("resources/WinShake", "resources/LoseShake", ...).

#include "engine/core/Reflect.h"

namespace Zemra::Cameras {

struct ShakeProfile {
    float frequency = 1; ///< noise frequency gain during the shake
    float intensity = 1; ///< noise amplitude gain at the start of the shake
    float time = 0.5f;   ///< seconds to decay to stillness
    float delay = 0;     ///< seconds of game time before the shake starts
};

} // namespace Zemra::Cameras
