#include "game/autoplay/TrackReader.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/components/Collider.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/PickableStickPiece.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/track/Coin.h"
#include "game/track/Finish.h"
#include "game/track/Heap.h"
#include "game/track/InstantCureBonus.h"
#include "game/track/LogFlyObstacle.h"
#include "game/track/MagnetizeToPlayer.h"
#include "game/track/Melter.h"
#include "game/track/Obstacle.h"
#include "game/track/Passenger.h"
#include "game/track/PlayerOnceTouchDetector.h"
#include "game/track/RoofRail.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <limits>

namespace Zemra::Autoplay {

namespace {

using Kind = TrackItem::Kind;

/// The box an object's colliders (its own and its children's) take on the road; a point at the
/// object's position when it has none.
TrackItem Box(const engine::SceneObject& object, Kind kind) {
    TrackItem item;
    item.kind = kind;
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, z0 = x0, z1 = -x0;
    auto add = [&](glm::vec3 p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    };
    for (auto* box : object.getComponentsInChildren<engine::BoxCollider>()) {
        const glm::mat4 m = box->transform().localToWorld();
        for (int i = 0; i < 8; ++i) {
            glm::vec3 corner = box->center + 0.5f * box->size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            add(glm::vec3(m * glm::vec4(corner, 1)));
        }
    }
    if (x1 < x0) {
        const glm::vec3 p = object.transform().position();
        add(p - glm::vec3(0.25f)), add(p + glm::vec3(0.25f));
    }
    item.x0 = x0, item.x1 = x1, item.z0 = z0, item.z1 = z1;
    return item;
}

TrackItem Point(const engine::SceneObject& object, Kind kind, float reach) {
    TrackItem item;
    item.kind = kind;
    const glm::vec3 p = object.transform().position();
    item.x0 = p.x - 0.25f, item.x1 = p.x + 0.25f, item.z0 = p.z - 0.25f, item.z1 = p.z + 0.25f;
    item.value = reach;
    return item;
}

bool Under(const engine::SceneObject& object, const engine::Transform* folder) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (t == folder) return true;
    return false;
}

} // namespace

std::vector<TrackItem> TrackReader::Read(const engine::World& world) {
    std::vector<TrackItem> items;
    const auto* player = world.findFirst<Gameplay::Player>();
    const engine::Transform* folder = player ? player->PiecesFolder() : nullptr;
    for (auto* p : world.findAll<PickableStickPiece>())
        if (!Under(p->gameObject(), folder) && !p->isObjectInside) items.push_back(Box(p->gameObject(), Kind::Piece));
    const auto* settings = Gameplay::GameplaySettings::Instance();
    const float depth = settings ? std::max(0.05f, -settings->player.meltMinHeight) : 0.4f;
    for (auto* m : world.findAll<Melter>()) {
        TrackItem item = Box(m->gameObject(), Kind::MeltingZone);
        item.value = m->_meltSpeed / depth;
        items.push_back(item);
    }
    for (auto* h : world.findAll<Heap>())
        if (!h->isObjectInside) items.push_back(Box(h->gameObject(), Kind::Heap));
    for (auto* l : world.findAll<LogFlyObstacle>())
        items.push_back(Box(l->gameObject(), Kind::Log));
    for (auto* r : world.findAll<RoofRail>()) {
        TrackItem item;
        item.kind = Kind::Rail;
        const auto* entry = r->_playerEnterDetector.get();
        const auto* exit = r->_playerFinishDetector.get();
        item.z0 = entry ? Box(entry->gameObject(), Kind::Rail).z0 : r->transform().position().z;
        item.z1 = exit ? exit->transform().position().z : item.z0;
        item.x0 = -r->_distance / 2, item.x1 = r->_distance / 2;
        item.value = r->_distance;
        items.push_back(item);
    }
    for (auto* f : world.findAll<Finish>())
        items.push_back(Box(f->gameObject(), Kind::Finish));
    for (auto* c : world.findAll<Gameplay::Coin>()) {
        if (auto* magnet = c->getComponent<Gameplay::MagnetizeToPlayer>()) {
            (void)magnet;
            items.push_back(Point(c->gameObject(), Kind::MagnetCoin, 3.0f));
        } else {
            items.push_back(Point(c->gameObject(), Kind::Coin, 0));
        }
    }
    for (auto* c : world.findAll<InstantCureBonus>())
        items.push_back(Point(c->gameObject(), Kind::CureBonus, 0));
    for (auto* p : world.findAll<Passenger>())
        if (!p->isObjectInside) items.push_back(Box(p->gameObject(), Kind::Passenger));
    for (auto* o : world.findAll<Environment::Obstacle>())
        items.push_back(Box(o->gameObject(), Kind::Obstacle));
    return items;
}

std::optional<TrackReader::Run> TrackReader::ReadRun(const engine::World& world) {
    auto* player = world.findFirst<Gameplay::Player>();
    if (!player) return std::nullopt;
    Run run;
    const glm::vec3 p = player->transform().position();
    run.state.playerX = p.x;
    run.state.playerZ = p.z;
    run.groundY = p.y;
    const auto* settings = Gameplay::GameplaySettings::Instance();
    if (settings) {
        run.state.pieceLength = settings->player.pieceLength;
        run.state.roadHalfWidth = settings->road.width / 2;
    }
    const engine::Transform* folder = player->PiecesFolder();
    const int pieces = folder ? static_cast<int>(folder->childCount()) : 0;
    run.state.pieces = static_cast<float>(pieces);
    if (folder) run.state.stickNear = folder->position().z - p.z - 0.5f * run.state.pieceLength;
    run.stickFarZ = p.z + run.state.stickNear + run.state.pieces * run.state.pieceLength;
    const auto* movement = player->getComponent<Gameplay::PlayerMovement>();
    if (movement) run.state.speed = movement->_forwardSpeed;
    const auto* gsm = world.findFirst<GameStateMachine>();
    run.over = pieces == 0 || (gsm && gsm->WasAny<WinState, LoseState>()) || (movement && !movement->enabled());
    run.finished = player->IsFinishCrossed();
    run.steering = !run.over && movement && movement->canHandle;
    return run;
}

} // namespace Zemra::Autoplay
