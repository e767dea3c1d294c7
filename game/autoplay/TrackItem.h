#pragma once
// One thing on the road as the autoplay sees it: a kind and the box it takes on the road (X across,
// Z along the run, in world metres).

namespace Zemra::Autoplay {

struct TrackItem {
    enum class Kind {
        Piece,       ///< a loose piece: the stick picks it when it touches the box
        MeltingZone, ///< value: pieces lost per second for each metre of stick inside
        Heap,        ///< slows the run when the stick's far end meets it
        Log,         ///< the stick hops over it (across the whole road)
        Rail,        ///< the entry of a roof rail at z0; value: the spacing, the least number of pieces
        Finish,      ///< the finish line at z0
        Coin,        ///< picked by the character when it passes within reach
        MagnetCoin,  ///< drawn to the character from its field (value: the field's radius)
        CureBonus,   ///< picked by the character like a coin
        Passenger,   ///< boards at the touch of the stick
        Obstacle     ///< throws the riders it touches
    };

    Kind kind = Kind::Piece;
    float x0 = 0, x1 = 0; ///< across the road
    float z0 = 0, z1 = 0; ///< along the run
    float value = 0;      ///< what the kind says above
};

} // namespace Zemra::Autoplay
