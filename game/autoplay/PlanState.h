#pragma once
// Where the run stands when the autoplay plans: the character and its stick.

namespace Zemra::Autoplay {

struct PlanState {
    float playerX = 0;      ///< the character across the road
    float playerZ = 0;      ///< the character along the run
    float stickNear = 0.5f; ///< from the character's Z to the near end of the stick
    float pieces = 1;       ///< the stick's pieces
    float pieceLength = 1;  ///< one piece along the stick
    float speed = 8;        ///< forward metres per second
    float roadHalfWidth = 2.5f;
};

} // namespace Zemra::Autoplay
