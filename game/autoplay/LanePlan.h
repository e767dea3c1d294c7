#pragma once
// The autoplay's answer: a lateral target for every stretch of road ahead.

#include <vector>

namespace Zemra::Autoplay {

struct LanePlan {
    float fromZ = 0;           ///< the character's Z the plan starts at
    float step = 0.5f;         ///< the length of one stretch
    std::vector<float> xs;     ///< the target X of stretch k, from fromZ + k * step on
    std::vector<float> pieces; ///< the pieces the plan expects at the end of stretch k
    float score = 0;           ///< the plan's value: pieces kept at its end plus the bonuses met
    bool safe = true;          ///< false when every line loses the stick or breaks it on a rail

    /// @return the target X for the character at Z z (the last stretch's beyond the plan, 0 when empty)
    float TargetAt(float z) const;
    /// @return the pieces expected at Z z (the last figure beyond the plan, 0 when empty)
    float PiecesAt(float z) const;
};

} // namespace Zemra::Autoplay
