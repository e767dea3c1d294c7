#pragma once
// What the autoplay knows of a level: the track objects of the loaded scenes, read from their
// components and colliders, and the state of the run (the character, its stick, whether steering is on).

#include "game/autoplay/PlanState.h"
#include "game/autoplay/TrackItem.h"

#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace Zemra {
class GameStateMachine;
namespace Gameplay {
class Player;
}
} // namespace Zemra

namespace Zemra::Autoplay {

class TrackReader {
  public:
    /// The run as it stands, read from the world.
    struct Run {
        PlanState state;
        bool steering = false; ///< the character can be steered (not on a rail, the run not over)
        bool over = false;     ///< the level is won or lost
        bool finished = false; ///< the stick crossed the finish line
        float groundY = 0;     ///< the character's feet
        float stickFarZ = 0;   ///< the far end of the stick
    };

    /// @return every track object ahead of the player's pieces folder: loose pieces (not the stick's
    /// own), melting zones (their loss per second and metre from the melt speed and the settings'
    /// lowest height), heaps, logs, rail entries with their spacing, the finish line, coins, magnet
    /// coins, cure bonuses, passengers and obstacles
    static std::vector<TrackItem> Read(const engine::World& world);
    /// @return the run, or nothing when the loaded scenes hold no player
    static std::optional<Run> ReadRun(const engine::World& world);
    /// @return the run of this player, with the scene's state machine (null: the run is not over)
    static Run ReadRun(const Gameplay::Player& player, const GameStateMachine* machine);
};

} // namespace Zemra::Autoplay
