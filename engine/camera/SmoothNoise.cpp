#include "engine/camera/SmoothNoise.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A 32-bit integer hash (lowbias32): cheap, well mixed, the same everywhere.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float gradient(std::uint32_t seed, std::int64_t lattice) {
    std::uint32_t h = hash(seed * 0x9e3779b9U ^ hash(static_cast<std::uint32_t>(lattice)));
    return static_cast<float>(h) / 2147483647.5f - 1.0f; // [-1, 1]
}
} // namespace

float smoothNoise(std::uint32_t seed, float t) {
    double floorT = std::floor(static_cast<double>(t));
    auto i = static_cast<std::int64_t>(floorT);
    auto f = static_cast<float>(static_cast<double>(t) - floorT);
    float g0 = gradient(seed, i), g1 = gradient(seed, i + 1);
    float v0 = g0 * f, v1 = g1 * (f - 1.0f);
    float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f); // quintic fade
    // The largest value of 1D gradient noise with gradients in [-1, 1] is 0.5; scale it to [-1, 1].
    return std::clamp(2.0f * (v0 + (v1 - v0) * s), -1.0f, 1.0f);
}

} // namespace engine
