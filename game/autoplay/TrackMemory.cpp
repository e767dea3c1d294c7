/*
 * Turns the live scene into plain track items in two phases. Remember searches the world by
 * component type and stores each object's box with a reference to the component it came from.
 * Items then walks those entries alone, drops what has left the road and hands out copies.
 * Remember must run first, and again after new track objects appear, since Items can drop an entry
 * or refresh a magnet coin's position but never adds one.
 */
#include "game/autoplay/TrackMemory.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/components/Collider.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"
#include "game/gameplay/GameplaySettings.h"
#include "game/gameplay/OnceObjectInteractorBase.h"
#include "game/gameplay/PickableStickPiece.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/track/Coin.h"
#include "game/track/Collectable.h"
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

constexpr float MagnetReach = 3.0f; ///< a magnet coin's field, a little short of the template's 3.5 m

/// The box an object's colliders (its own and its children's) take on the road; a point at the
/// object's position when it has none.
TrackItem Box(const engine::SceneObject& object, Kind kind) {
    TrackItem item;
    item.kind = kind;
    // The box starts inverted, its minimum at the largest float and its maximum at the negative of
    // that, so the first point sets both ends and an untouched box can be told by x1 < x0.
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, z0 = x0, z1 = -x0;
    auto add = [&](glm::vec3 p) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    };
    for (auto* box : object.getComponentsInChildren<engine::BoxCollider>()) {
        const glm::mat4 m = box->transform().localToWorld();
        // The three low bits of i pick the sign on X, Y and Z: i = 5 gives (1, -1, 1). All eight
        // corners are needed because a rotated box can reach its extremes at any of them.
        for (int i = 0; i < 8; ++i) {
            glm::vec3 corner =
                box->center + 0.5f * box->size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            add(glm::vec3(m * glm::vec4(corner, 1)));
        }
    }
    // Without a box collider the item is a half-metre square around the object's position: x = 1
    // gives 0.75 to 1.25.
    if (x1 < x0) {
        const glm::vec3 p = object.transform().position();
        add(p - glm::vec3(0.25f)), add(p + glm::vec3(0.25f));
    }
    item.x0 = x0, item.x1 = x1, item.z0 = z0, item.z1 = z1;
    return item;
}

// Ignores colliders and takes the same half-metre square around the object's position. The reach
// ends up in value, where only magnet coins carry a radius; the other callers pass 0.
TrackItem Point(const engine::SceneObject& object, Kind kind, float reach) {
    TrackItem item;
    item.kind = kind;
    const glm::vec3 p = object.transform().position();
    item.x0 = p.x - 0.25f, item.x1 = p.x + 0.25f, item.z0 = p.z - 0.25f, item.z1 = p.z + 0.25f;
    item.value = reach;
    return item;
}

// The walk starts at the object's own transform, so the folder counts as under itself. A null
// folder matches nothing, as the loop ends before a null is compared.
bool Under(const engine::SceneObject& object, const engine::Transform* folder) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (t == folder) return true;
    return false;
}

} // namespace

void TrackMemory::Remember(const engine::World& world) {
    _entries.clear();
    const auto* player = world.findFirst<Gameplay::Player>();
    _folder = engine::Ref<engine::Transform>(player ? player->PiecesFolder() : nullptr);
    auto add = [this](TrackItem item, engine::Component* source) {
        _entries.push_back({item, engine::Ref<engine::Component>(source)});
    };
    for (auto* p : world.findAll<PickableStickPiece>())
        add(Box(p->gameObject(), Kind::Piece), p);
    const auto* settings = Gameplay::GameplaySettings::Instance();
    // The lowest melt height is negated into a depth, so -0.4 gives 0.4. The floor of 0.05 keeps
    // the division below finite when the height is zero or above.
    const float depth = settings ? std::max(0.05f, -settings->player.meltMinHeight) : 0.4f;
    for (auto* m : world.findAll<Melter>()) {
        TrackItem item = Box(m->gameObject(), Kind::MeltingZone);
        // A melt speed of 0.2 over a depth of 0.4 gives a value of 0.5.
        item.value = m->_meltSpeed / depth;
        add(item, m);
    }
    for (auto* h : world.findAll<Heap>())
        add(Box(h->gameObject(), Kind::Heap), h);
    for (auto* l : world.findAll<LogFlyObstacle>())
        add(Box(l->gameObject(), Kind::Log), l);
    for (auto* r : world.findAll<RoofRail>()) {
        TrackItem item;
        item.kind = Kind::Rail;
        const auto* entry = r->_playerEnterDetector.get();
        const auto* exit = r->_playerFinishDetector.get();
        // A rail starts at the near edge of its entry detector's box, or at its own position
        // without one. With no exit detector it ends where it starts.
        item.z0 = entry ? Box(entry->gameObject(), Kind::Rail).z0 : r->transform().position().z;
        item.z1 = exit ? exit->transform().position().z : item.z0;
        // The span across is centred on world X 0, not on the rail's object: a distance of 4 gives
        // -2 to 2.
        item.x0 = -r->_distance / 2, item.x1 = r->_distance / 2;
        item.value = r->_distance;
        add(item, r);
    }
    for (auto* f : world.findAll<Finish>())
        add(Box(f->gameObject(), Kind::Finish), f);
    for (auto* c : world.findAll<Gameplay::Coin>()) {
        if (c->getComponent<Gameplay::MagnetizeToPlayer>())
            add(Point(c->gameObject(), Kind::MagnetCoin, MagnetReach), c);
        else
            add(Point(c->gameObject(), Kind::Coin, 0), c);
    }
    for (auto* c : world.findAll<InstantCureBonus>())
        add(Point(c->gameObject(), Kind::CureBonus, 0), c);
    for (auto* p : world.findAll<Passenger>())
        add(Box(p->gameObject(), Kind::Passenger), p);
    for (auto* o : world.findAll<Environment::Obstacle>())
        add(Box(o->gameObject(), Kind::Obstacle), o);
}

std::vector<TrackItem> TrackMemory::Items() const {
    std::vector<TrackItem> items;
    items.reserve(_entries.size());
    const engine::Transform* folder = _folder.get();
    for (const Entry& e : _entries) {
        engine::Component* source = e.source.get();
        // The entry itself stays stored, so an object that is switched off and later on again
        // returns to the items.
        if (!source || !source->gameObject().activeInHierarchy()) continue;
        switch (e.item.kind) {
        case Kind::Piece:
        case Kind::Heap:
        case Kind::Passenger:
            // Picked, smashed or boarded: no longer on the road.
            if (dynamic_cast<OnceObjectInteractorBase*>(source)->isObjectInside) continue;
            // Parents are looked up at each call, so a piece that joined the stick after Remember
            // is left out too. The folder itself is the one found by Remember.
            if (e.item.kind == Kind::Piece && Under(source->gameObject(), folder)) continue;
            items.push_back(e.item);
            break;
        case Kind::Coin:
        case Kind::MagnetCoin:
        case Kind::CureBonus:
            if (dynamic_cast<Gameplay::Collectable*>(source)->IsPicked()) continue;
            // A magnet coin flies to the character: where it is now.
            items.push_back(e.item.kind == Kind::MagnetCoin
                                ? Point(source->gameObject(), Kind::MagnetCoin, MagnetReach)
                                : e.item);
            break;
        // The other kinds have no picked state and keep the box measured by Remember, even if
        // their object has moved since.
        default:
            items.push_back(e.item);
        }
    }
    return items;
}

} // namespace Zemra::Autoplay
