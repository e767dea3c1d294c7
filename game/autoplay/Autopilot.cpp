#include "game/autoplay/Autopilot.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Screen.h"
#include "game/autoplay/TrackReader.h"
#include "game/core/GameStateMachine.h"
#include "game/gameplay/Player.h"

#include <optional>

#include <algorithm>
#include <cmath>

namespace Zemra::Autoplay {

namespace {
constexpr float EdgePush = 0.3f; ///< how far past the road's edge a drag to the edge goes
constexpr float Lead = 0.6f;     ///< metres ahead of the character whose target it follows
constexpr float Still = 0.005f;  ///< a move smaller than this is not made
} // namespace

void Autopilot::Replan(const engine::World& world, const PlanState& state) {
    if (!_remembered) _track.Remember(world);
    _remembered = true;
    _planner.SetTrack(_track.Items());
    _plan = _planner.Plan(state);
    _planned = true;
    _sinceReplan = 0;
    ++_plans;
}

void Autopilot::Bind(const engine::World& world) {
    if (!_player.get()) _player = engine::Ref<Gameplay::Player>(world.findFirst<Gameplay::Player>());
    if (!_machine.get()) _machine = engine::Ref<GameStateMachine>(world.findFirst<GameStateMachine>());
    if (!_camera.get()) _camera = engine::Ref<engine::Camera>(engine::Camera::first(world));
}

void Autopilot::Frame(const engine::World& world, engine::InputState& input) {
    if (world.activeSceneId() != _scene) {
        _scene = world.activeSceneId();
        _planned = false;
        _remembered = false;
        _gaveUp = false;
        _plan = {};
    }
    if (_gaveUp) return;
    Bind(world);
    const Gameplay::Player* player = _player.get();
    if (!player) return;
    const auto run = std::optional<TrackReader::Run>(TrackReader::ReadRun(*player, _machine.get()));
    if (run->over) {
        if (_pressed) input.mouseButton(0, false);
        _pressed = false;
        _gaveUp = true;
        return;
    }
    const glm::vec2 screen(engine::Screen::size());
    if (!_pressed) {
        // The first press starts the run; a later one picks the finger up again at the middle.
        _pointer = glm::vec2(0.5f * screen.x, 0.45f * screen.y);
        input.mouseMove(_pointer);
        input.mouseButton(0, true);
        _pressed = true;
        return;
    }
    if (!run->steering) {
        // A rail: the character lands elsewhere; read the track and plan again there.
        _planned = false;
        _remembered = false;
        return;
    }
    const PlanState& st = run->state;
    ++_sinceReplan;
    if (!run->finished && (!_planned || _sinceReplan >= ReplanFrames ||
                           std::abs(_plan.PiecesAt(st.playerZ) - st.pieces) >= 1.0f))
        Replan(world, st);
    float goal = run->finished ? 0.0f : _plan.TargetAt(st.playerZ + Lead);
    const float half = st.roadHalfWidth;
    if (goal >= half - 1e-3f) goal = half + EdgePush;
    if (goal <= -half + 1e-3f) goal = -half - EdgePush;
    float dx = goal - st.playerX;
    if ((st.playerX >= half - 1e-4f && goal > half) || (st.playerX <= -half + 1e-4f && goal < -half)) dx = 0;
    if (std::abs(dx) < Still) return;
    const engine::Camera* camera = _camera.get();
    if (!camera) return;
    // Where the finger's point on the road is, and the screen point of that point moved by dx.
    const engine::Ray ray = camera->screenPointToRay(_pointer);
    if (std::abs(ray.direction.y) < 1e-4f) return;
    const float t = (run->groundY - ray.origin.y) / ray.direction.y;
    if (t <= 0) return;
    glm::vec3 point = ray.origin + t * ray.direction;
    point.x += dx;
    const glm::vec3 to = camera->worldToScreenPoint(point);
    if (to.z <= 0) return;
    const glm::vec2 next(to.x, _pointer.y);
    const float left = 0.05f * screen.x, right = 0.95f * screen.x;
    if ((next.x < left && _pointer.x <= left + 0.5f) || (next.x > right && _pointer.x >= right - 0.5f)) {
        // The finger is at a side of the screen: lift now, press again at the middle next frame.
        input.mouseButton(0, false);
        _pressed = false;
        return;
    }
    _pointer = glm::vec2(std::clamp(next.x, left, right), next.y);
    input.mouseMove(_pointer);
}

} // namespace Zemra::Autoplay
