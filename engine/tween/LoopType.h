#pragma once
// How a looping tween or sequence begins its next cycle.

#include <cstdint>

namespace engine {

/// What each cycle after the first does; set with setLoops().
enum class LoopType : std::uint8_t {
    Restart,     ///< every cycle runs from the start value to the end value again
    Yoyo,        ///< odd cycles run backwards, from the end value to the start value
    Incremental, ///< every cycle starts where the previous one ended and adds the same change
};

} // namespace engine
