#pragma once
// Smooth deterministic noise for camera shake: the same seed and time give the same value on every run
// and machine, and the value changes continuously with time.

#include <cstdint>

namespace engine {

/// @return one-dimensional gradient noise at time t (lattice points one unit apart) in [-1, 1];
/// 0 at every whole t, continuous with a continuous first derivative, different for every seed
float smoothNoise(std::uint32_t seed, float t);

} // namespace engine
