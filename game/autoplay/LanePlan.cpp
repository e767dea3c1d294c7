/*
 * Looks up both lists of a plan by Z through one shared index rule.
 */
#include "game/autoplay/LanePlan.h"

#include <algorithm>
#include <cmath>

namespace Zemra::Autoplay {

namespace {
// With fromZ 10 and step 0.5, z 11.2 gives floor(2.4) = 2. The cap applies before the cast, so a
// far z cannot overflow the int; count must be at least 1.
int StretchAt(const LanePlan& plan, float z, std::size_t count) {
    const float k = std::floor((z - plan.fromZ) / plan.step);
    if (!(k > 0)) return 0;
    return static_cast<int>(std::min(static_cast<float>(count - 1), k));
}
} // namespace

float LanePlan::TargetAt(float z) const {
    if (xs.empty()) return 0;
    return xs[static_cast<std::size_t>(StretchAt(*this, z, xs.size()))];
}

float LanePlan::PiecesAt(float z) const {
    if (pieces.empty()) return 0;
    return pieces[static_cast<std::size_t>(StretchAt(*this, z, pieces.size()))];
}

} // namespace Zemra::Autoplay
