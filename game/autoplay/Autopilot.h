#pragma once
// The autoplay's hands: every frame it reads the run, plans a line over the track ahead when due
// (LanePlanner over the objects TrackReader finds) and moves the pointer so that the character follows
// the line. It presses once to start the run, drags by exactly the road distance it wants the character
// to move (through the main camera, as the steering reads it), lifts and presses again at the middle of
// the screen when the finger strays far to a side, holds still on rails and lifts when the run is over.
// Everything goes through the input state like a player's finger, so a recording of it replays alike.

#include "game/autoplay/LanePlan.h"
#include "game/autoplay/LanePlanner.h"
#include "game/autoplay/TrackMemory.h"

#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

namespace engine {
class Camera;
class InputState;
class World;
} // namespace engine

namespace Zemra {
class GameStateMachine;
namespace Gameplay {
class Player;
}
} // namespace Zemra

namespace Zemra::Autoplay {

class Autopilot {
  public:
    Autopilot() = default;
    explicit Autopilot(LanePlanner::Settings settings) : _planner(std::move(settings)) {}

    /// Play one frame: call at the start of the frame, after the frame's own input was fed. Feeds the
    /// pointer's press, moves and release to `input`.
    void Frame(const engine::World& world, engine::InputState& input);

    /// @return the plan followed now (empty before the first plan)
    const LanePlan& CurrentPlan() const { return _plan; }
    /// @return how many plans were made so far
    int Plans() const { return _plans; }
    /// @return frames between two plans while nothing unexpected happens
    static constexpr int ReplanFrames = 30;

  private:
    void Replan(const engine::World& world, const PlanState& state);

    /// Find the scene's player, state machine and camera again when one of them went.
    void Bind(const engine::World& world);

    engine::Ref<Gameplay::Player> _player;
    engine::Ref<GameStateMachine> _machine;
    engine::Ref<engine::Camera> _camera;
    LanePlanner _planner;
    TrackMemory _track;
    bool _remembered = false; ///< the track of this scene was read (again after each rail)
    LanePlan _plan;
    int _scene = -1;      ///< the scene the plan belongs to
    int _sinceReplan = 0; ///< frames since the last plan
    bool _planned = false;
    bool _pressed = false;
    bool _gaveUp = false; ///< the run is over: the finger is lifted for good in this scene
    glm::vec2 _pointer{0};
    int _plans = 0;
};

} // namespace Zemra::Autoplay
