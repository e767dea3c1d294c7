// The seeding of ZMath's generator: its counter is a saved value, so it lives with the other saved values.
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "game/core/DataContainer.h"
#include "game/utilities/ZMath.h"

#include <climits>
#include <cmath>

namespace Zemra::Utilities {
namespace {

/// Launches so far; made at the first use of ZMath's seeding.
DataContainer<int>& SeedCounter() {
    static DataContainer<int> seed("_seed", 0);
    return seed;
}

} // namespace

void ZMath::Init() {
    const int launches = SeedCounter().Value();
    // The counter starts over instead of overflowing.
    SeedCounter().SetValue(launches == INT_MAX ? 0 : launches + 1);
    // Computed in double precision, where it cannot overflow; the generator takes the low 32 bits of its
    // whole part (fmod is exact).
    double product = std::trunc(static_cast<double>(engine::Time::deltaTime()) * 1000.0 * launches);
    if (!std::isfinite(product) || product < 0) product = 0;
    engine::Random::seed(static_cast<std::uint32_t>(std::fmod(product, 4294967296.0)));
}

} // namespace Zemra::Utilities
