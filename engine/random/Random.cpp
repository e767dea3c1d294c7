#include "Random.h"

#include <random>
#include <utility>

namespace engine {
namespace {
struct RandomState {
    std::mt19937 gen{0u};
    std::uint32_t seed = 0;
};
RandomState& randomState() {
    static RandomState s;
    return s;
}
// 2^24 steps: every step is an exact float, and both 0 and 1 are reachable.
constexpr std::uint32_t kSteps = 1u << 24;
} // namespace

void Random::seed(std::uint32_t seed) {
    randomState().gen.seed(seed);
    randomState().seed = seed;
}

std::uint32_t Random::lastSeed() {
    return randomState().seed;
}

std::uint32_t Random::next() {
    return randomState().gen();
}

float Random::value01() {
    // Rejection keeps the 2^24 + 1 outcomes equally likely.
    constexpr std::uint32_t outcomes = kSteps + 1;
    constexpr std::uint32_t limit = (0xFFFFFFFFu / outcomes) * outcomes;
    std::uint32_t r;
    do
        r = randomState().gen();
    while (r >= limit);
    return static_cast<float>(r % outcomes) / static_cast<float>(kSteps);
}

float Random::range(float min, float max) {
    float t = value01();
    if (max < min) std::swap(min, max); // a range written high to low still draws between its ends
    if (!(max > min)) return min;
    float v = min + (max - min) * t;
    // Guard against rounding past the ends.
    return v < min ? min : (v > max ? max : v);
}

} // namespace engine
