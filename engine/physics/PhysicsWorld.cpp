#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsError.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/ShapeBaking.h"
#include "engine/physics/internal/TargetMotionState.h"
#include "engine/physics/internal/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::physics {

using internal::toBt;
using internal::toGlm;
using internal::toPose;

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Solid pairs count as touching up to this gap, so that resting contacts do not flicker between
// stay and exit while the solver settles; triggers need a real overlap.
constexpr float kSolidContactOffset = 0.01f;
constexpr float kTriggerContactOffset = 0.0f;
constexpr float kMaxRayLength = 1.0e5f;
constexpr float kFriction = 0.5f;
// Bullet's speeds below which a body counts as resting (it sleeps after 2 s of rest, Bullet's
// gDeactivationTime).
constexpr float kLinearSleepSpeed = 0.8f;
constexpr float kAngularSleepSpeed = 1.0f;
constexpr float kSleepTime = 2.0f;
// How far around a change sleeping bodies wake (beyond the changed object's box).
constexpr float kWakeMargin = 0.05f;
// A body with no solid collider still needs some inertia to turn: that of a 0.5 m sphere.
constexpr float kFallbackInertiaRadius = 0.5f;

/// Where a collider's own object is. Moving ones are in the world; static ones only in the broadphase,
/// where they are added in batches (see flushProxies).
enum class Link { None, World, Pending, Broadphase };

struct ColliderRecord {
    std::uint32_t generation = 0;
    bool alive = false;

    // description
    Shape shape;
    glm::vec3 scale{1.0f};
    Pose pose; ///< relative to the body, or world without one
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t userData = 0;
    std::uint32_t body = kNone;

    // dispatch
    bool eventsBlocked = false; ///< removed or disabled since the last step began

    // bullet
    internal::BakedShape baked;
    std::unique_ptr<btCollisionObject> object; ///< own object: triggers and colliders with no body
    Link link = Link::None;
    int child = -1; ///< index in the body's compound when a solid part of a body
    /// The pose in Bullet's form, worked out when the pose changes (placeTriggers places a body's triggers
    /// every step).
    btTransform local;
    Pose localOf;
    bool localKnown = false;
    bool localIdentity = false; ///< posed at the body's origin (most triggers): placed where the body is

    const btTransform& localTransform() {
        if (!localKnown || !(localOf == pose)) {
            local = toBt(pose);
            localOf = pose;
            localKnown = true;
            localIdentity = pose == Pose{};
        }
        return local;
    }
};

struct BodyRecord {
    std::uint32_t generation = 0;
    bool alive = false;

    // description
    BodyKind kind = BodyKind::Dynamic;
    float mass = 1.0f;
    bool useGravity = true;
    std::uint64_t userData = 0;
    std::vector<std::uint32_t> colliders; ///< attached collider slots, in attach order
    std::vector<std::uint32_t> children;  ///< compound child index -> collider slot
    std::vector<std::uint32_t> joints;    ///< slots of the joints it takes part in

    // per step
    /// Linear velocity at the start of the step, for contact events: a moving kinematic body's is worked
    /// out from stepFrom to stepStart over stepDt when an event first asks (most touch nothing).
    mutable glm::vec3 stepVelocity{0.0f};
    mutable bool stepVelocityPending = false;
    btTransform stepFrom;
    float stepDt = 0.0f;
    bool asleepAtStart = false;           ///< a dynamic body that was asleep when the last step began
    float sleepSpeed = kLinearSleepSpeed; ///< its resting speed limit (setSleepRule)
    float sleepTime = kSleepTime;         ///< how long it rests before it sleeps (setSleepRule)
    int solverIterations = 0;             ///< the solver's passes over its island, 0: the world's (10)
    btTransform stepStart; ///< its pose when the last step began (where contacts were looked for)

    /// The one solid collider, posed at the body's origin, is the body's shape (no compound).
    bool direct = false;
    std::uint32_t group = 0;    ///< the layers of its solid parts
    std::uint32_t mask = 0;     ///< the layers its solid parts collide with
    bool hasOwnObjects = false; ///< it carries triggers, collision objects of their own

    /// Kept out of Bullet's world (see WorldImpl::wantsInert): nothing of it can touch anything, so Bullet
    /// would only recompute its bounds and its velocity each step. Its Bullet state is brought up to date
    /// when something reads it: settle() places it where the steps since settledStep left it, and the
    /// velocity of the last of them (from velocityFrom to there) is worked out by resolveMotion().
    bool inert = false;
    std::uint64_t settledStep = 0;
    bool velocityPending = false;
    btTransform velocityFrom;
    float velocityDt = 0.0f;

    /// An inert kinematic body without triggers that setPose moves (a riding passenger's limb, every step)
    /// keeps the poses it was given, not yet in Bullet's form: only the last three steps' poses can show
    /// in its Bullet state (the target, where it stands and where its velocity is worked out from), so
    /// catchUp() replays those as setPose would have done when something reads or changes the body.
    struct GivenPose {
        Pose pose;
        std::uint64_t step = 0;
        float dt = 0.0f;
    };
    std::array<GivenPose, 3> given{};
    int givenCount = 0; ///< 0: its Bullet state is up to date

    // bullet
    std::unique_ptr<btCompoundShape> compound; ///< the enabled solid colliders
    std::unique_ptr<internal::TargetMotionState> motion;
    std::unique_ptr<btRigidBody> rigid;
};

struct JointRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    JointKind kind = JointKind::ConeTwist;
    std::uint32_t body = kNone;
    std::uint32_t connected = kNone; ///< kNone: a fixed point in the world
    Pose frame;                      ///< in the body's space (X = the axis)
    Pose connectedFrame;             ///< in the connected body's space, or world
    bool active = false;             ///< in the Bullet world: at least one of its bodies is dynamic
    std::unique_ptr<btTypedConstraint> constraint;
};

void checkFinite(const glm::vec3& v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw PhysicsError(fmt::format("{} must be finite", what));
}

void checkPose(const Pose& pose) {
    checkFinite(pose.position, "pose position");
    const glm::quat& q = pose.rotation;
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!std::isfinite(length2) || length2 < 1.0e-12f)
        throw PhysicsError("pose rotation must be a non-zero quaternion");
}

void checkLayerIndex(int layer) {
    if (layer < 0 || layer >= LayerSettings::kLayerCount)
        throw PhysicsError(fmt::format("physics layer {} is outside 0..31", layer));
}

void checkMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f)
        throw PhysicsError(fmt::format("body mass {} must be > 0", mass));
}

/// Decides which colliders may touch inside compounds (the solid parts of bodies), by their layers.
/// Bullet calls it through a global hook with no context, so each shape carries its world and collider.
bool childShapesMayTouch(const btCollisionShape* shape0, const btCollisionShape* shape1);

} // namespace

namespace internal {

/// Bullet's contact and pair pools: 512 of each rather than its 4096, which cost a tenth of the game's
/// start-up to set up. A world that needs more allocates the rest one by one, with the same results.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
struct WorldImpl;
} // namespace internal

namespace {

/// Broadphase filter: layers (through the proxies' group and mask), never two parts of one body, never
/// two static parties.
class PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const internal::WorldImpl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  private:
    const internal::WorldImpl& world_;
};

/// Ray cast results filtered by layer mask, trigger flag and, inside compounds, by each part's layer.
class RayCollector final : public btCollisionWorld::RayResultCallback {
  public:
    RayCollector(const internal::WorldImpl& world, std::uint32_t mask, bool hitTriggers, bool all,
                 float length)
        : world_(world), mask_(mask), hitTriggers_(hitTriggers), all_(all), length_(length) {
        // The sub-simplex cast finds every hit on large boxes, where the GJK cast misses some; sphere hits
        // are then made exact in addSingleResult.
        m_flags |= btTriangleRaycastCallback::kF_UseSubSimplexConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    btVector3 from;
    btVector3 to;
    std::vector<RayHit> hits; ///< every hit when collecting all, else the closest only

  private:
    const internal::WorldImpl& world_;
    std::uint32_t mask_;
    bool hitTriggers_;
    bool all_;
    float length_;
};

} // namespace

namespace internal {

/// Bullet's dispatcher, knowing its world: trigger pairs are tested by the world (see testTriggerPair).
class Dispatcher final : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* configuration, WorldImpl& world)
        : btCollisionDispatcher(configuration), world_(world) {
        setNearCallback(&nearCallback);
    }

  private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    WorldImpl& world_;
};

/// Bullet's world, but a sleeping body is not damped and integrated each step (Bullet does so for every
/// dynamic body, though it then moves only the awake ones): a resting ragdoll costs less per step.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

/// Bullet's solver, but an island whose every moving body asks for fewer passes (setSolverIterations) is
/// solved with that many; every other island with Bullet's ten. The world solves each island on its own
/// (no batches of small islands): the same numbers as batched, since no row of one island touches a body
/// of another.
class IslandSolver final : public btSequentialImpulseConstraintSolver {
  public:
    explicit IslandSolver(const WorldImpl& world) : world_(world) {}
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

  private:
    const WorldImpl& world_;
};

struct WorldImpl {
    explicit WorldImpl(const LayerSettings& layerSettings);
    ~WorldImpl();

    // lookups
    BodyRecord& bodyAt(BodyId id);
    const BodyRecord& bodyAt(BodyId id) const;
    ColliderRecord& colliderAt(ColliderId id);
    const ColliderRecord& colliderAt(ColliderId id) const;
    ColliderId colliderIdOf(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }
    BodyId bodyIdOf(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
    btTransform bodyTransform(const BodyRecord& body) const;
    btTransform colliderTransform(const ColliderRecord& collider) const;
    std::uint32_t colliderOf(const btCollisionObject* object, int childIndex) const;
    bool isStaticParty(int bodySlot) const;
    /// @return true for no body (kNone), a static body and a dynamic body that sleeps: nothing that moves
    bool resting(std::uint32_t bodySlot) const;
    /// @return true when a pair of these bodies rests: both rest and one is a sleeping dynamic body (a pair
    ///         of static parties is no pair at all)
    bool dormant(std::uint32_t body0, std::uint32_t body1) const;
    bool mayTouch(std::uint32_t collider0, std::uint32_t collider1) const;

    // building the bullet side
    void rebuild(std::uint32_t colliderSlot);
    void rebuildBody(std::uint32_t bodySlot);
    void rebuildLoose(std::uint32_t colliderSlot);
    void unlinkBody(BodyRecord& body);
    void unlinkObject(ColliderRecord& collider);
    void updateAabb(ColliderRecord& collider);
    void flushProxies();
    /// @return the broadphase mask of a collider's own object: the layers it collides with, for a
    ///         trigger only those it reports (LayerSettings::triggerMask)
    std::uint32_t maskOf(const ColliderRecord& collider) const {
        return collider.trigger ? layers.triggerMask(collider.layer) : layers.collisionMask(collider.layer);
    }
    static void staticAabb(const btCollisionObject& object, btVector3& min, btVector3& max);
    void linkObject(std::uint32_t colliderSlot, const btTransform& transform, bool moving);
    void applyKind(BodyRecord& body);
    void applyGravity(BodyRecord& body);
    void applySleepThresholds(BodyRecord& body);
    void updateMass(BodyRecord& body);
    btVector3 inertiaOf(const BodyRecord& body) const;
    void placeTriggers(BodyRecord& body, const btTransform& transform, bool updateAabbs);
    void blockEvents(std::uint32_t colliderSlot);
    static void wake(BodyRecord& body);
    /// Note the box of a collision object (as it is placed now) as a place where sleepers wake.
    void wakeAround(const btCollisionObject& object, const btTransform& transform);
    /// The same for a body's solid parts (nothing for a body without any).
    void wakeAroundBody(const BodyRecord& body);
    void wakeSleepers();
    void updateJoint(std::uint32_t jointSlot);
    /// @return true when the body may stay out of Bullet's world: not dynamic, no solid part that collides
    ///         with a layer that holds a collider, no joint at work on it
    bool wantsInert(const BodyRecord& body) const;
    /// A collider is on this layer: the first one on it brings into Bullet's world the inert bodies that
    /// collide with it.
    void occupyLayer(int layer);
    /// Put the body into Bullet's world or take it out, as wantsInert says.
    void relink(BodyRecord& body);
    /// An inert kinematic body: apply the steps taken since it was last settled, as Bullet's own
    /// bookkeeping of a kinematic body would have (it reached its target; the velocity of that motion is
    /// left pending). Every change of its target or transforms settles it first.
    void settle(BodyRecord& body) {
        catchUp(body);
        if (body.inert && body.kind == BodyKind::Kinematic && body.settledStep != stepCount) settleNow(body);
    }
    void settleNow(BodyRecord& body);
    void catchUp(BodyRecord& body) {
        if (body.givenCount > 0) replayGiven(body);
    }
    void replayGiven(BodyRecord& body);
    /// The body's velocity at the start of the last step (BodyRecord::stepVelocity).
    glm::vec3 velocityAtStep(std::uint32_t bodySlot) const {
        if (bodySlot == kNone) return glm::vec3(0.0f);
        const BodyRecord& body = bodies[bodySlot];
        if (body.stepVelocityPending) {
            btVector3 linear;
            btVector3 angular;
            btTransformUtil::calculateVelocity(body.stepFrom, body.stepStart, body.stepDt, linear, angular);
            body.stepVelocity = toGlm(linear);
            body.stepVelocityPending = false;
        }
        return body.stepVelocity;
    }
    /// settle, then work out the pending velocity, exactly as Bullet does after a step.
    void resolveMotion(BodyRecord& body);
    void dropJoint(std::uint32_t jointSlot);

    // stepping
    void prepareBodies(float dt);
    void collectTouches();
    /// A pair with a trigger: only whether the parts overlap matters (no points, no manifold), so the
    /// world tests it here instead of Bullet's contact algorithms, and notes the touches.
    void testTriggerPair(const btCollisionObject& object0, const btCollisionObject& object1);
    /// @return where an object was when the last step looked for contacts
    btTransform detectionTransform(const btCollisionObject& object) const;

    // queries
    std::vector<RayHit> cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             std::uint32_t layerMask, bool hitTriggers, bool all);

    LayerSettings layers;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // bullet (declared before the records: records die first, after leaving the world in ~WorldImpl)
    PairFilter pairFilter{*this};
    btDefaultCollisionConfiguration configuration{collisionPools()};
    Dispatcher dispatcher{&configuration, *this};
    btDbvtBroadphase broadphase;
    IslandSolver solver{*this};
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    // records (colliders before bodies: a body's compound goes before the shapes it points to)
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::size_t liveColliders = 0;
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::size_t liveBodies = 0;
    // joints after bodies: a joint goes before the bodies it holds
    std::vector<JointRecord> joints;
    std::vector<std::uint32_t> freeJoints;
    std::size_t liveJoints = 0;
    std::vector<std::uint32_t> blocked;        ///< collider slots with eventsBlocked set
    std::vector<std::uint32_t> pendingProxies; ///< static collider slots waiting for a broadphase proxy
    /// Where something changed that a sleeping body might rest on or be pushed by (a collider moved, went
    /// or came, a body changed kind or was moved from outside): world boxes, grown by a margin. Sleeping
    /// bodies in them wake at the next step and settle again if nothing moved; the others sleep on.
    std::vector<std::pair<btVector3, btVector3>> wakeRegions;

    // contacts
    internal::ContactTracker tracker;
    std::vector<internal::Touch> touches;
    std::vector<internal::Touch> triggerTouches; ///< found by testTriggerPair during the step
    std::uint64_t stepCount = 0;                 ///< steps taken
    /// The layers that have held a collider (of any kind, enabled or not) in this world: a body whose solid
    /// parts collide with none of them can touch nothing, whatever the matrix says of the other layers.
    std::uint32_t occupiedLayers = 0;
    float lastDt = 0.0f; ///< the length of the last step
};

} // namespace internal

namespace {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const int body0 = object0->getUserIndex2();
    const int body1 = object1->getUserIndex2();
    if (body0 >= 0 && body0 == body1) return false;
    return !(world_.isStaticParty(body0) && world_.isStaticParty(body1));
}

bool childShapesMayTouch(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* world = static_cast<const internal::WorldImpl*>(shape0->getUserPointer());
    const int collider0 = shape0->getUserIndex();
    const int collider1 = shape1->getUserIndex();
    if (world == nullptr || collider0 < 0 || collider1 < 0) return true;
    return world->layers.collides(world->colliders[collider0].layer, world->colliders[collider1].layer);
}

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask_) == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return hitTriggers_ || object->hasContactResponse();
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const std::uint32_t slot = world_.colliderOf(result.m_collisionObject, child);
    if (slot == kNone) return m_closestHitFraction;
    const ColliderRecord& collider = world_.colliders[slot];
    if ((layerBit(collider.layer) & mask_) == 0 || (collider.trigger && !hitTriggers_))
        return m_closestHitFraction;

    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace) normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    RayHit hit;
    hit.point = toGlm(from.lerp(to, result.m_hitFraction));
    hit.normal = glm::normalize(toGlm(normal));
    hit.distance = result.m_hitFraction * length_;
    hit.collider = world_.colliderIdOf(slot);
    if (const auto* box = std::get_if<BoxShape>(&collider.shape)) {
        // The exact ray-box intersection (slab test in the box's own frame): the sub-simplex cast is
        // centimetres off on long boxes.
        const btTransform t = world_.colliderTransform(collider);
        const glm::quat q = toGlm(t.getRotation());
        const glm::vec3 centre = toGlm(t.getOrigin());
        const glm::vec3 half = box->halfExtents * glm::abs(collider.scale);
        const glm::vec3 o = glm::inverse(q) * (toGlm(from) - centre);
        const glm::vec3 d = glm::inverse(q) * glm::normalize(toGlm(to - from));
        float tNear = 0.0f, tFar = length_;
        int axis = -1;
        float sign = 0.0f;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                inside = std::abs(o[i]) <= half[i];
                continue;
            }
            float t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
            float enterSign = -1.0f;
            if (t0 > t1) {
                std::swap(t0, t1);
                enterSign = 1.0f;
            }
            if (t0 > tNear) {
                tNear = t0;
                axis = i;
                sign = enterSign;
            }
            tFar = std::min(tFar, t1);
            inside = tNear <= tFar;
        }
        if (inside && axis >= 0) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            hit.distance = tNear;
            hit.point = toGlm(from) + glm::normalize(toGlm(to - from)) * tNear;
            hit.normal = glm::normalize(q * n);
        }
    } else if (const auto* sphere = std::get_if<SphereShape>(&collider.shape)) {
        // The exact ray-sphere intersection: the cast's point and normal are only close.
        const glm::vec3 centre = toGlm(world_.colliderTransform(collider).getOrigin());
        const glm::vec3 s = glm::abs(collider.scale);
        const float radius = sphere->radius * std::max(s.x, std::max(s.y, s.z));
        const glm::vec3 o = toGlm(from), d = glm::normalize(toGlm(to - from));
        const glm::vec3 oc = o - centre;
        const float b = glm::dot(oc, d), c = glm::dot(oc, oc) - radius * radius, disc = b * b - c;
        if (disc >= 0.0f) {
            float t = -b - std::sqrt(disc);
            if (t < 0.0f) t = -b + std::sqrt(disc);
            if (t >= 0.0f && t <= length_) {
                hit.distance = t;
                hit.point = o + d * t;
                hit.normal = glm::normalize(hit.point - centre);
            }
        }
    }
    m_collisionObject = result.m_collisionObject;

    if (all_) {
        hits.push_back(hit);
        return m_closestHitFraction;
    }
    if (hits.empty()) {
        hits.push_back(hit);
    } else if (hit.distance < hits[0].distance ||
               (hit.distance == hits[0].distance && hit.collider < hits[0].collider)) {
        hits[0] = hit;
    }
    m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
}

/// @return a slot for a new record: the last freed one, or a new one at the end of `records`
template <class Record>
std::uint32_t takeSlot(std::vector<Record>& records, std::vector<std::uint32_t>& freed) {
    if (!freed.empty()) {
        const std::uint32_t slot = freed.back();
        freed.pop_back();
        return slot;
    }
    records.emplace_back();
    return static_cast<std::uint32_t>(records.size() - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// WorldImpl: lookups

internal::WorldImpl::WorldImpl(const LayerSettings& layerSettings) : layers(layerSettings) {
    world.setGravity(toBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static objects sleep and keep their bounds until moved from outside (then updated explicitly).
    world.setForceUpdateAllAabbs(false);
    // A moving object's broadphase box reaches its own half size further in the direction it moves (Bullet's
    // velocity prediction, off by default): a stick piece running at 8 m/s leaves its box every third step
    // instead of every step, and each time it leaves it is tested against both broadphase trees. Only
    // candidate pairs come sooner and stay longer; what touches is decided by the narrow phase as before.
    broadphase.m_prediction = 1.0f;
    world.getSolverInfo().m_minimumSolverBatchSize = 1; // each island on its own (see IslandSolver)
    gCompoundChildShapePairCallback = &childShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &childShapesMayTouch;
}

internal::WorldImpl::~WorldImpl() {
    for (auto& joint : joints)
        if (joint.alive && joint.active) world.removeConstraint(joint.constraint.get());
    for (auto& body : bodies)
        if (body.alive) unlinkBody(body);
    for (auto& collider : colliders)
        unlinkObject(collider);
}

BodyRecord& internal::WorldImpl::bodyAt(BodyId id) {
    BodyRecord& body = const_cast<BodyRecord&>(static_cast<const WorldImpl*>(this)->bodyAt(id));
    catchUp(body);
    return body;
}

const BodyRecord& internal::WorldImpl::bodyAt(BodyId id) const {
    if (id.slot >= bodies.size() || !bodies[id.slot].alive || bodies[id.slot].generation != id.generation)
        throw PhysicsError(fmt::format("stale or empty body handle (slot {}, generation {})",
                                       static_cast<std::int64_t>(id.valid() ? id.slot : -1), id.generation));
    return bodies[id.slot];
}

ColliderRecord& internal::WorldImpl::colliderAt(ColliderId id) {
    return const_cast<ColliderRecord&>(static_cast<const WorldImpl*>(this)->colliderAt(id));
}

const ColliderRecord& internal::WorldImpl::colliderAt(ColliderId id) const {
    if (id.slot >= colliders.size() || !colliders[id.slot].alive ||
        colliders[id.slot].generation != id.generation)
        throw PhysicsError(fmt::format("stale or empty collider handle (slot {}, generation {})",
                                       static_cast<std::int64_t>(id.valid() ? id.slot : -1), id.generation));
    return colliders[id.slot];
}

btTransform internal::WorldImpl::bodyTransform(const BodyRecord& body) const {
    if (body.givenCount > 0) return toBt(body.given[body.givenCount - 1].pose); // its target once caught up
    return body.kind == BodyKind::Kinematic ? body.motion->target : body.rigid->getWorldTransform();
}

btTransform internal::WorldImpl::colliderTransform(const ColliderRecord& collider) const {
    if (collider.body == kNone) return toBt(collider.pose);
    return bodyTransform(bodies[collider.body]) * toBt(collider.pose);
}

std::uint32_t internal::WorldImpl::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (const int own = object->getUserIndex(); own >= 0) return static_cast<std::uint32_t>(own);
    const int body = object->getUserIndex2();
    if (body < 0) return kNone;
    const auto& children = bodies[body].children;
    if (bodies[body].direct) return children.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return kNone;
    return children[childIndex];
}

bool internal::WorldImpl::isStaticParty(int bodySlot) const {
    return bodySlot < 0 || bodies[bodySlot].kind == BodyKind::Static;
}

bool internal::WorldImpl::resting(std::uint32_t bodySlot) const {
    if (bodySlot == kNone) return true;
    const BodyRecord& body = bodies[bodySlot];
    return body.kind == BodyKind::Static ||
           (body.kind == BodyKind::Dynamic && body.rigid->getActivationState() == ISLAND_SLEEPING);
}

bool internal::WorldImpl::dormant(std::uint32_t body0, std::uint32_t body1) const {
    const auto sleeping = [this](std::uint32_t slot) {
        return slot != kNone && bodies[slot].kind == BodyKind::Dynamic;
    };
    return resting(body0) && resting(body1) && (sleeping(body0) || sleeping(body1));
}

bool internal::WorldImpl::mayTouch(std::uint32_t collider0, std::uint32_t collider1) const {
    const ColliderRecord& c0 = colliders[collider0];
    const ColliderRecord& c1 = colliders[collider1];
    if (!c0.alive || !c1.alive || !c0.enabled || !c1.enabled) return false;
    if (c0.body != kNone && c0.body == c1.body) return false;
    if (!layers.collides(c0.layer, c1.layer)) return false;
    const int body0 = c0.body == kNone ? -1 : static_cast<int>(c0.body);
    const int body1 = c1.body == kNone ? -1 : static_cast<int>(c1.body);
    return !(isStaticParty(body0) && isStaticParty(body1));
}

// ---------------------------------------------------------------------------------------------------------
// WorldImpl: building the bullet side. Any change of a collider's membership, kind, layer, shape or enabled
// state takes its Bullet objects out of the world and puts them back, which re-filters their pairs.

void internal::WorldImpl::rebuild(std::uint32_t colliderSlot) {
    const ColliderRecord& collider = colliders[colliderSlot];
    if (collider.body == kNone) {
        rebuildLoose(colliderSlot);
    } else {
        rebuildBody(collider.body);
    }
}

void internal::WorldImpl::unlinkObject(ColliderRecord& collider) {
    btCollisionObject* object = collider.object.get();
    switch (collider.link) {
    case Link::None:
        break;
    case Link::World:
        world.removeCollisionObject(object);
        break;
    case Link::Pending: {
        const auto slot = static_cast<std::uint32_t>(object->getUserIndex());
        pendingProxies.erase(std::find(pendingProxies.begin(), pendingProxies.end(), slot));
        break;
    }
    case Link::Broadphase: {
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        object->setBroadphaseHandle(nullptr);
        break;
    }
    }
    collider.link = Link::None;
}

void internal::WorldImpl::updateAabb(ColliderRecord& collider) {
    btCollisionObject& object = *collider.object;
    if (collider.link == Link::World) world.updateSingleAabb(&object);
    if (collider.link != Link::Broadphase) return; // pending ones get their bounds when added
    btVector3 min;
    btVector3 max;
    staticAabb(object, min, max);
    broadphase.setAabb(object.getBroadphaseHandle(), min, max, &dispatcher);
}

// The broadphase tree takes each new object by walking down from its root; objects added in the order
// they lie along a road would grow it into one long chain (quadratic time for a long level). Adding the
// batch in a shuffled order keeps it balanced. The shuffle is seeded the same every time: deterministic.
void internal::WorldImpl::flushProxies() {
    if (pendingProxies.empty()) return;
    std::uint32_t state = 0x9E3779B9u;
    for (std::size_t i = pendingProxies.size() - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        std::swap(pendingProxies[i], pendingProxies[state % (i + 1)]);
    }
    for (const auto slot : pendingProxies) {
        ColliderRecord& collider = colliders[slot];
        btCollisionObject& object = *collider.object;
        btVector3 min;
        btVector3 max;
        staticAabb(object, min, max);
        object.setBroadphaseHandle(broadphase.createProxy(
            min, max, object.getCollisionShape()->getShapeType(), &object,
            static_cast<int>(layerBit(collider.layer)), static_cast<int>(maskOf(collider)), &dispatcher));
        collider.link = Link::Broadphase;
    }
    pendingProxies.clear();
}

// As btCollisionWorld::updateSingleAabb: the shape's bounds grown by the contact threshold.
void internal::WorldImpl::staticAabb(const btCollisionObject& object, btVector3& min, btVector3& max) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
}

void internal::WorldImpl::unlinkBody(BodyRecord& body) {
    if (body.rigid && body.rigid->isInWorld()) world.removeRigidBody(body.rigid.get());
    for (const auto slot : body.colliders)
        unlinkObject(colliders[slot]);
}

void internal::WorldImpl::linkObject(std::uint32_t colliderSlot, const btTransform& transform, bool moving) {
    ColliderRecord& collider = colliders[colliderSlot];
    if (!collider.object) collider.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.object;
    object.setCollisionShape(collider.baked.shape.get());
    object.setUserIndex(static_cast<int>(colliderSlot));
    object.setUserIndex2(collider.body == kNone ? -1 : static_cast<int>(collider.body));
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setFriction(kFriction);
    object.setWorldTransform(transform);
    object.setInterpolationWorldTransform(transform);
    object.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (moving) {
        world.addCollisionObject(&object, static_cast<int>(layerBit(collider.layer)),
                                 static_cast<int>(maskOf(collider)));
        collider.link = Link::World;
    } else {
        // Static objects live in the broadphase only: Bullet walks the world's object list several times
        // a step (bounds, islands, kinematic state), which would make every road piece cost each step.
        // Pairs, the narrow phase, the solver and ray casts all reach objects through the broadphase.
        pendingProxies.push_back(colliderSlot);
        collider.link = Link::Pending;
    }
}

void internal::WorldImpl::rebuildLoose(std::uint32_t colliderSlot) {
    ColliderRecord& collider = colliders[colliderSlot];
    if (collider.link != Link::None) wakeAround(*collider.object, collider.object->getWorldTransform());
    unlinkObject(collider);
    collider.child = -1;
    if (collider.enabled) {
        linkObject(colliderSlot, toBt(collider.pose), false);
        wakeAround(*collider.object, collider.object->getWorldTransform());
    }
}

void internal::WorldImpl::rebuildBody(std::uint32_t bodySlot) {
    BodyRecord& body = bodies[bodySlot];
    resolveMotion(body);
    if (body.rigid->isInWorld()) wakeAroundBody(body);
    unlinkBody(body);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
    body.children.clear();
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    for (const auto slot : body.colliders) {
        ColliderRecord& collider = colliders[slot];
        collider.child = -1;
        if (!collider.enabled || collider.trigger) continue;
        collider.object.reset();
        collider.child = compound->getNumChildShapes();
        compound->addChildShape(toBt(collider.pose), collider.baked.shape.get());
        body.children.push_back(slot);
        group |= layerBit(collider.layer);
        mask |= layers.collisionMask(collider.layer);
    }
    // One solid collider at the body's origin is the body's shape itself: Bullet then skips the compound's
    // tree and child loop in every pair test and ray cast.
    body.direct = false;
    if (body.children.size() == 1) {
        const Pose& pose = colliders[body.children.front()].pose;
        body.direct = pose.position == glm::vec3(0.0f) && pose.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    if (body.direct)
        body.rigid->setCollisionShape(colliders[body.children.front()].baked.shape.get());
    else
        body.rigid->setCollisionShape(compound.get());
    body.compound = std::move(compound);
    body.group = group;
    body.mask = mask;
    body.hasOwnObjects = false;
    for (const auto slot : body.colliders)
        if (colliders[slot].enabled && colliders[slot].trigger) body.hasOwnObjects = true;
    applyKind(body);
    applySleepThresholds(body);

    const bool moving = body.kind != BodyKind::Static;
    body.inert = wantsInert(body);
    if (body.inert)
        body.settledStep = stepCount;
    else
        world.addRigidBody(body.rigid.get(), static_cast<int>(group), static_cast<int>(mask));
    // Dynamic bodies fall asleep once they rest (Bullet's thresholds, 2 s); kinematic ones never do.
    if (body.kind == BodyKind::Dynamic)
        wake(body);
    else
        body.rigid->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    wakeAroundBody(body);

    const btTransform transform = bodyTransform(body);
    for (const auto slot : body.colliders) {
        const ColliderRecord& collider = colliders[slot];
        if (collider.enabled && collider.trigger) linkObject(slot, transform * toBt(collider.pose), moving);
    }
}

void internal::WorldImpl::applyKind(BodyRecord& body) {
    btRigidBody& rigid = *body.rigid;
    // setMassProps rewrites the static flag, so the flags come after it.
    if (body.kind == BodyKind::Dynamic) {
        rigid.setMassProps(body.mass, inertiaOf(body));
    } else {
        rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    }
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.kind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (body.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.updateInertiaTensor();
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    applyGravity(body);
}

// A body rests when none of its points moves faster than Bullet's linear threshold (0.8 m/s): the turn
// allowed is that speed over the body's reach from its origin, and never less than Bullet's own 1 rad/s.
// So a big box must be as still as before, while a forearm may tremble (a few rad/s, a centimetre or two a
// second at its surface) and still fall asleep with the ragdoll it belongs to.
void internal::WorldImpl::applySleepThresholds(BodyRecord& body) {
    float reach = 0.0f;
    for (const auto slot : body.children) {
        const ColliderRecord& collider = colliders[slot];
        btVector3 centre;
        btScalar radius = 0.0f;
        collider.baked.shape->getBoundingSphere(centre, radius);
        const btVector3 offset =
            toBt(collider.pose.position) + quatRotate(toBt(glm::normalize(collider.pose.rotation)), centre);
        reach = std::max(reach, offset.length() + radius);
    }
    const float least = kAngularSleepSpeed * (body.sleepSpeed / kLinearSleepSpeed);
    const float angular = reach > 0.0f ? std::max(least, body.sleepSpeed / reach) : least;
    body.rigid->setSleepingThresholds(body.sleepSpeed, angular);
}

void internal::WorldImpl::applyGravity(BodyRecord& body) {
    const bool falls = body.kind == BodyKind::Dynamic && body.useGravity;
    body.rigid->setGravity(falls ? toBt(gravity) : btVector3(0.0f, 0.0f, 0.0f));
}

void internal::WorldImpl::updateMass(BodyRecord& body) {
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->setMassProps(body.mass, inertiaOf(body));
    body.rigid->updateInertiaTensor();
    applyGravity(body);
}

// The centre of mass is the body's origin; each solid part gets a share of the mass by volume, and its
// inertia is turned into the body frame (diagonal kept) and moved to the origin (parallel axes).
btVector3 internal::WorldImpl::inertiaOf(const BodyRecord& body) const {
    if (body.children.empty()) {
        const float i = 0.4f * body.mass * kFallbackInertiaRadius * kFallbackInertiaRadius;
        return {i, i, i};
    }
    float volume = 0.0f;
    for (const auto slot : body.children)
        volume += colliders[slot].baked.volume;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    for (const auto slot : body.children) {
        const ColliderRecord& collider = colliders[slot];
        const float mass = body.mass * collider.baked.volume / volume;
        btVector3 local;
        collider.baked.shape->calculateLocalInertia(mass, local);
        const btMatrix3x3 rotation(toBt(glm::normalize(collider.pose.rotation)));
        const btVector3 offset = toBt(collider.pose.position);
        for (int j = 0; j < 3; ++j) {
            float turned = 0.0f;
            for (int k = 0; k < 3; ++k)
                turned += rotation[j][k] * rotation[j][k] * local[k];
            inertia[j] += turned + mass * (offset.length2() - offset[j] * offset[j]);
        }
    }
    return inertia;
}

void internal::WorldImpl::placeTriggers(BodyRecord& body, const btTransform& transform, bool updateAabbs) {
    for (const auto slot : body.colliders) {
        ColliderRecord& collider = colliders[slot];
        if (collider.link == Link::None) continue;
        const btTransform& local = collider.localTransform();
        const btTransform placed = collider.localIdentity ? transform : transform * local;
        collider.object->setWorldTransform(placed);
        collider.object->setInterpolationWorldTransform(placed);
        if (updateAabbs) updateAabb(collider);
    }
}

void internal::WorldImpl::wake(BodyRecord& body) {
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->forceActivationState(ACTIVE_TAG);
    body.rigid->setDeactivationTime(0.0f);
}

void internal::WorldImpl::wakeAround(const btCollisionObject& object, const btTransform& transform) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(transform, min, max);
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    wakeRegions.emplace_back(min - margin, max + margin);
}

void internal::WorldImpl::wakeAroundBody(const BodyRecord& body) {
    if (body.children.empty()) return; // an empty compound has no box
    wakeAround(*body.rigid, bodyTransform(body));
}

void internal::WorldImpl::wakeSleepers() {
    if (wakeRegions.empty()) return;
    // The broadphase knows every object's box (a sleeping body's is where it fell asleep).
    struct Waker final : btBroadphaseAabbCallback {
        WorldImpl* world = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int slot = object->getUserIndex2();
            if (object->getUserIndex() >= 0 || slot < 0) return true; // a collider's own object
            BodyRecord& body = world->bodies[slot];
            if (body.alive && body.kind == BodyKind::Dynamic &&
                body.rigid->getActivationState() == ISLAND_SLEEPING)
                wake(body);
            return true;
        }
    } waker;
    waker.world = this;
    for (const auto& [min, max] : wakeRegions)
        broadphase.aabbTest(min, max, waker);
    wakeRegions.clear();
}

// A joint is solved while one of its bodies is dynamic; between two bodies that follow their poses (or a
// kinematic body and the world) it has nothing to do and stays out of the solver.
void internal::WorldImpl::updateJoint(std::uint32_t jointSlot) {
    JointRecord& joint = joints[jointSlot];
    const bool active = bodies[joint.body].kind == BodyKind::Dynamic ||
                        (joint.connected != kNone && bodies[joint.connected].kind == BodyKind::Dynamic);
    if (active == joint.active) return;
    joint.active = active;
    if (active) {
        // Bodies of a working joint are in the world (the solver reads both).
        for (const std::uint32_t slot : {joint.body, joint.connected})
            if (slot != kNone) relink(bodies[slot]);
        const bool keepApart = joint.connected != kNone && !joint.constraint->getUserConstraintId();
        world.addConstraint(joint.constraint.get(), keepApart);
    } else {
        world.removeConstraint(joint.constraint.get());
        for (const std::uint32_t slot : {joint.body, joint.connected})
            if (slot != kNone) relink(bodies[slot]);
    }
}

bool internal::WorldImpl::wantsInert(const BodyRecord& body) const {
    if (body.kind == BodyKind::Dynamic || (body.mask & occupiedLayers) != 0) return false;
    return std::none_of(body.joints.begin(), body.joints.end(),
                        [this](std::uint32_t joint) { return joints[joint].active; });
}

void internal::WorldImpl::occupyLayer(int layer) {
    if ((occupiedLayers & layerBit(layer)) != 0) return;
    occupiedLayers |= layerBit(layer);
    for (auto& body : bodies)
        if (body.alive && body.inert && (body.mask & layerBit(layer)) != 0) relink(body);
}

void internal::WorldImpl::relink(BodyRecord& body) {
    const bool inert = wantsInert(body);
    if (inert == body.inert) return;
    if (inert) {
        world.removeRigidBody(body.rigid.get());
        body.settledStep = stepCount;
    } else {
        resolveMotion(body);
        world.addRigidBody(body.rigid.get(), static_cast<int>(body.group), static_cast<int>(body.mask));
        body.rigid->forceActivationState(body.kind == BodyKind::Static ? ISLAND_SLEEPING
                                                                       : DISABLE_DEACTIVATION);
    }
    body.inert = inert;
}

// As btRigidBody::saveKinematicState, called by Bullet for a kinematic body at the start of each step: the
// body takes its target, and its velocity is that of the move from where it was at the step before. After
// the first missed step it stands at its target, so any later one leaves it a velocity of standing still.
void internal::WorldImpl::settleNow(BodyRecord& body) {
    if (!body.inert || body.kind != BodyKind::Kinematic || body.settledStep == stepCount) return;
    btRigidBody& rigid = *body.rigid;
    const btTransform& target = body.motion->target;
    body.velocityFrom = stepCount == body.settledStep + 1 ? rigid.getInterpolationWorldTransform() : target;
    body.velocityDt = lastDt;
    body.velocityPending = true;
    rigid.setWorldTransform(target);
    rigid.setInterpolationWorldTransform(target);
    body.settledStep = stepCount;
}

// Replays the poses kept by setPose, the oldest first, each at the step it was given: the settling of the
// first replayed one may start from an older state, but the next two settle from what it and they put.
void internal::WorldImpl::replayGiven(BodyRecord& body) {
    const std::uint64_t step = stepCount;
    const float dt = lastDt;
    const int count = body.givenCount;
    body.givenCount = 0;
    for (int i = 0; i < count; ++i) {
        stepCount = body.given[i].step;
        lastDt = body.given[i].dt;
        settleNow(body);
        body.motion->target = toBt(body.given[i].pose);
    }
    stepCount = step;
    lastDt = dt;
}

void internal::WorldImpl::resolveMotion(BodyRecord& body) {
    settle(body);
    if (!body.velocityPending) return;
    body.velocityPending = false;
    btRigidBody& rigid = *body.rigid;
    btVector3 linear;
    btVector3 angular;
    btTransformUtil::calculateVelocity(body.velocityFrom, rigid.getWorldTransform(), body.velocityDt, linear,
                                       angular);
    rigid.setLinearVelocity(linear);
    rigid.setAngularVelocity(angular);
    rigid.setInterpolationLinearVelocity(linear);
    rigid.setInterpolationAngularVelocity(angular);
}

void internal::WorldImpl::dropJoint(std::uint32_t jointSlot) {
    JointRecord& joint = joints[jointSlot];
    if (joint.active) world.removeConstraint(joint.constraint.get());
    for (const std::uint32_t slot : {joint.body, joint.connected})
        if (slot != kNone) std::erase(bodies[slot].joints, jointSlot);
    for (const std::uint32_t slot : {joint.body, joint.connected})
        if (slot != kNone && bodies[slot].alive) wake(bodies[slot]);
    joint.constraint.reset();
    joint.alive = false;
    joint.active = false;
    for (const std::uint32_t slot : {joint.body, joint.connected})
        if (slot != kNone && bodies[slot].alive) relink(bodies[slot]);
    ++joint.generation;
    freeJoints.push_back(jointSlot);
    --liveJoints;
}

void internal::WorldImpl::blockEvents(std::uint32_t colliderSlot) {
    ColliderRecord& collider = colliders[colliderSlot];
    if (collider.eventsBlocked) return;
    collider.eventsBlocked = true;
    blocked.push_back(colliderSlot);
}

btScalar internal::IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                            btPersistentManifold** manifolds, int numManifolds,
                                            btTypedConstraint** constraints, int numConstraints,
                                            const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                            btDispatcher* dispatcher) {
    int passes = 0;
    for (int i = 0; i < numBodies; ++i) {
        const btCollisionObject& object = *bodies[i];
        if (object.isStaticOrKinematicObject()) continue;
        const int slot = object.getUserIndex2();
        const int asked = slot >= 0 ? world_.bodies[slot].solverIterations : 0;
        if (asked <= 0) {
            passes = info.m_numIterations;
            break;
        }
        passes = std::max(passes, asked);
    }
    btContactSolverInfo fewer = info;
    if (passes > 0 && passes < info.m_numIterations) fewer.m_numIterations = passes;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds,
                                                           constraints, numConstraints, fewer, debugDrawer,
                                                           dispatcher);
}

// ---------------------------------------------------------------------------------------------------------
// WorldImpl: stepping

void internal::WorldImpl::prepareBodies(float dt) {
    for (auto& body : bodies) {
        if (!body.alive || (body.inert && !body.hasOwnObjects)) continue; // nothing of it can touch
        settle(body);
        body.stepStart = bodyTransform(body);
        body.stepVelocityPending = false;
        switch (body.kind) {
        case BodyKind::Static:
            body.stepVelocity = glm::vec3(0.0f);
            break;
        case BodyKind::Dynamic: {
            // A sleeping body's triggers stay where they were put when it fell asleep (a move from outside
            // wakes it).
            const bool asleep = body.rigid->getActivationState() == ISLAND_SLEEPING;
            if (!asleep || !body.asleepAtStart) placeTriggers(body, body.rigid->getWorldTransform(), false);
            // Bullet adds the step to a resting body's rest time and puts it to sleep past its own 2 s; a
            // body that sleeps sooner has its rest counted faster, from its second resting step on (a
            // step above the limits sets it back to 0 as ever).
            if (body.sleepTime != kSleepTime && !asleep && body.rigid->getDeactivationTime() > 0.0f)
                body.rigid->setDeactivationTime(body.rigid->getDeactivationTime() +
                                                dt * (gDeactivationTime / body.sleepTime - 1.0f));
            body.asleepAtStart = asleep;
            body.stepVelocity = toGlm(body.rigid->getLinearVelocity());
            break;
        }
        case BodyKind::Kinematic: {
            // A kinematic body that stays put (most wait for the runner) has no velocity to work out.
            if (body.motion->target == body.rigid->getInterpolationWorldTransform()) {
                body.stepVelocity = glm::vec3(0.0f);
                placeTriggers(body, body.motion->target, false);
                break;
            }
            body.stepFrom = body.rigid->getInterpolationWorldTransform();
            body.stepDt = dt;
            body.stepVelocityPending = true;
            placeTriggers(body, body.motion->target, false);
            break;
        }
        }
    }
}

btTransform internal::WorldImpl::detectionTransform(const btCollisionObject& object) const {
    const int body = object.getUserIndex2();
    if (object.getUserIndex() < 0 && body >= 0) return bodies[body].stepStart; // a body's own shape
    return object.getWorldTransform(); // triggers and static colliders stay put during a step
}

void internal::Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                        const btDispatcherInfo& info) {
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (object0->hasContactResponse() && object1->hasContactResponse()) {
        defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Two resting parties are not looked at (the tracker keeps their touch), as Bullet does for solid pairs.
    if (!dispatcher.needsCollision(object0, object1)) return;
    static_cast<Dispatcher&>(dispatcher).world_.testTriggerPair(*object0, *object1);
}

namespace {

/// Calls f(collider slot, shape, world transform) for each part of a collision object: a collider's own
/// object, a body's shape, or each solid part of a body's compound.
template <class F>
void forEachPart(const internal::WorldImpl& world, const btCollisionObject& object, const F& f) {
    if (const int own = object.getUserIndex(); own >= 0) {
        f(static_cast<std::uint32_t>(own), *object.getCollisionShape(), object.getWorldTransform());
        return;
    }
    const int slot = object.getUserIndex2();
    if (slot < 0) return;
    const BodyRecord& body = world.bodies[slot];
    if (body.direct) {
        f(body.children.front(), *object.getCollisionShape(), object.getWorldTransform());
        return;
    }
    const btCompoundShape& compound = *body.compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        f(body.children[i], *compound.getChildShape(i),
          object.getWorldTransform() * compound.getChildTransform(i));
}

} // namespace

void internal::WorldImpl::testTriggerPair(const btCollisionObject& object0,
                                          const btCollisionObject& object1) {
    forEachPart(
        *this, object0, [&](std::uint32_t slot0, const btCollisionShape& shape0, const btTransform& t0) {
            btVector3 min0, max0;
            shape0.getAabb(t0, min0, max0);
            forEachPart(*this, object1,
                        [&](std::uint32_t slot1, const btCollisionShape& shape1, const btTransform& t1) {
                            if (!mayTouch(slot0, slot1)) return;
                            const ColliderRecord& c0 = colliders[slot0];
                            const ColliderRecord& c1 = colliders[slot1];
                            if (!c0.trigger && !c1.trigger) return;
                            if (!layers.triggers(c0.layer, c1.layer)) return;
                            btVector3 min1, max1;
                            shape1.getAabb(t1, min1, max1);
                            if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return;
                            if (!shapesOverlap(shape0, t0, shape1, t1)) return;
                            const bool firstIsA = colliderIdOf(slot0) < colliderIdOf(slot1);
                            const ColliderRecord& a = firstIsA ? c0 : c1;
                            const ColliderRecord& b = firstIsA ? c1 : c0;
                            internal::Touch& touch = triggerTouches.emplace_back();
                            touch.a = colliderIdOf(firstIsA ? slot0 : slot1);
                            touch.b = colliderIdOf(firstIsA ? slot1 : slot0);
                            touch.trigger = true;
                            touch.userDataA = a.userData;
                            touch.userDataB = b.userData;
                            touch.relativeVelocity = velocityAtStep(a.body) - velocityAtStep(b.body);
                        });
        });
}

void internal::WorldImpl::collectTouches() {
    touches.clear();
    touches.insert(touches.end(), triggerTouches.begin(), triggerTouches.end());
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        // A compound drops its parts' contacts as soon as their bounds and the other object's stop
        // overlapping. A pair of plain shapes (a body's own shape, a trigger, a road piece) would keep its
        // last points until Bullet's broadphase drops the pair, a few steps later: a trigger would be left
        // a step late, and one that a body jumped away from, not at all. So the same test is made here,
        // with the poses the step's collision detection used.
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        // Two parties at rest (a sleeping body on the ground, two sleeping bodies): nothing of the pair
        // moved, so it touches as before; the tracker keeps it without a stay (a resting ragdoll costs no
        // contact work).
        const auto bodyOf = [](const btCollisionObject* o) {
            const int body = o->getUserIndex2();
            return body < 0 ? kNone : static_cast<std::uint32_t>(body);
        };
        if (dormant(bodyOf(object0), bodyOf(object1))) continue;
        if (!object0->getCollisionShape()->isCompound() && !object1->getCollisionShape()->isCompound()) {
            btVector3 min0, max0, min1, max1;
            object0->getCollisionShape()->getAabb(detectionTransform(*object0), min0, max0);
            object1->getCollisionShape()->getAabb(detectionTransform(*object1), min1, max1);
            if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) {
                manifold->clearManifold();
                continue;
            }
        }
        // Only a compound's points name different colliders; otherwise the pair is the same for all.
        const bool byPoint =
            object0->getCollisionShape()->isCompound() || object1->getCollisionShape()->isCompound();
        std::uint32_t slot0 = kNone;
        std::uint32_t slot1 = kNone;
        bool pairMayTouch = false;
        std::size_t manifoldTouch = touches.size(); // the touch holding this manifold's points, once made
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (byPoint || p == 0) {
                slot0 = colliderOf(manifold->getBody0(), point.m_index0);
                slot1 = colliderOf(manifold->getBody1(), point.m_index1);
                pairMayTouch = slot0 != kNone && slot1 != kNone && mayTouch(slot0, slot1);
            }
            if (!pairMayTouch) continue;
            const ColliderRecord& c0 = colliders[slot0];
            const ColliderRecord& c1 = colliders[slot1];
            const bool trigger = c0.trigger || c1.trigger;
            if (point.getDistance() > (trigger ? kTriggerContactOffset : kSolidContactOffset)) continue;

            // Bullet's normal points from body 1 to body 0; ours from b (higher id) to a (lower id).
            const bool firstIsA = colliderIdOf(slot0) < colliderIdOf(slot1);
            const auto addPoint = [&](internal::Touch& touch) {
                if (trigger) return;
                ContactPoint& added = touch.points[touch.pointCount++];
                const glm::vec3 normal = toGlm(point.m_normalWorldOnB);
                added.normal = firstIsA ? normal : -normal;
                added.point =
                    0.5f * (toGlm(point.getPositionWorldOnA()) + toGlm(point.getPositionWorldOnB()));
                added.separation = point.getDistance();
                added.impulse = point.getAppliedImpulse();
            };
            if (!byPoint && manifoldTouch < touches.size()) {
                internal::Touch& same = touches[manifoldTouch];
                if (trigger) continue; // one touch says it all
                if (same.pointCount < same.points.size()) {
                    addPoint(same);
                    continue;
                }
            }
            const ColliderRecord& a = firstIsA ? c0 : c1;
            const ColliderRecord& b = firstIsA ? c1 : c0;
            internal::Touch touch;
            touch.a = colliderIdOf(firstIsA ? slot0 : slot1);
            touch.b = colliderIdOf(firstIsA ? slot1 : slot0);
            touch.trigger = trigger;
            touch.userDataA = a.userData;
            touch.userDataB = b.userData;
            touch.relativeVelocity = velocityAtStep(a.body) - velocityAtStep(b.body);
            addPoint(touch);
            manifoldTouch = touches.size();
            touches.push_back(touch);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// WorldImpl: queries

std::vector<RayHit> internal::WorldImpl::cast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, std::uint32_t layerMask, bool hitTriggers,
                                              bool all) {
    checkFinite(origin, "ray origin");
    checkFinite(direction, "ray direction");
    const float length2 = glm::dot(direction, direction);
    if (length2 < 1.0e-12f) throw PhysicsError("ray direction must not be zero");
    if (std::isnan(maxDistance)) throw PhysicsError("ray length must be a number");
    const float length = std::min(maxDistance, kMaxRayLength);
    if (length <= 0.0f || layerMask == 0) return {};

    RayCollector collector(*this, layerMask, hitTriggers, all, length);
    collector.from = toBt(origin);
    collector.to = toBt(origin + direction / std::sqrt(length2) * length);
    world.rayTest(collector.from, collector.to, collector);
    // Inert bodies are not in the broadphase: those on the mask's layers are tested one by one.
    const btTransform rayFrom(btMatrix3x3::getIdentity(), collector.from);
    const btTransform rayTo(btMatrix3x3::getIdentity(), collector.to);
    for (auto& body : bodies) {
        if (!body.alive || !body.inert || body.children.empty() || (body.group & layerMask) == 0) continue;
        settle(body);
        btRigidBody& rigid = *body.rigid;
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, &rigid, rigid.getCollisionShape(),
                                        rigid.getWorldTransform(), collector);
    }
    if (all) {
        std::sort(collector.hits.begin(), collector.hits.end(), [](const RayHit& l, const RayHit& r) {
            return l.distance != r.distance ? l.distance < r.distance : l.collider < r.collider;
        });
    }
    return std::move(collector.hits);
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld: world settings

PhysicsWorld::PhysicsWorld(const LayerSettings& layers)
    : impl_(std::make_unique<internal::WorldImpl>(layers)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    checkFinite(gravity, "gravity");
    impl_->gravity = gravity;
    impl_->world.setGravity(toBt(gravity));
    for (auto& body : impl_->bodies)
        if (body.alive) impl_->applyGravity(body), impl_->wake(body);
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setLayers(const LayerSettings& layers) {
    impl_->layers = layers;
    for (std::uint32_t slot = 0; slot < impl_->bodies.size(); ++slot)
        if (impl_->bodies[slot].alive) impl_->rebuildBody(slot);
    for (std::uint32_t slot = 0; slot < impl_->colliders.size(); ++slot) {
        const ColliderRecord& collider = impl_->colliders[slot];
        if (collider.alive && collider.body == kNone) impl_->rebuildLoose(slot);
    }
}

const LayerSettings& PhysicsWorld::layers() const {
    return impl_->layers;
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld: bodies

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    checkPose(desc.pose);
    checkMass(desc.mass);
    checkFinite(desc.linearVelocity, "body velocity");
    checkFinite(desc.angularVelocity, "body angular velocity");

    const std::uint32_t slot = takeSlot(impl_->bodies, impl_->freeBodies);
    BodyRecord& body = impl_->bodies[slot];
    body.alive = true;
    body.kind = desc.kind;
    body.mass = desc.mass;
    body.useGravity = desc.useGravity;
    body.userData = desc.userData;
    body.colliders.clear();
    body.children.clear();
    body.joints.clear();
    body.stepVelocity = glm::vec3(0.0f);
    body.stepVelocityPending = false;
    body.givenCount = 0;
    body.compound = std::make_unique<btCompoundShape>();
    body.motion = std::make_unique<internal::TargetMotionState>(toBt(desc.pose));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, body.motion.get(), body.compound.get());
    info.m_friction = kFriction;
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserIndex(-1);
    body.rigid->setUserIndex2(static_cast<int>(slot));
    body.rigid->setDamping(desc.linearDamping, desc.angularDamping);
    ++impl_->liveBodies;
    impl_->rebuildBody(slot);
    if (desc.kind == BodyKind::Dynamic) {
        body.rigid->setLinearVelocity(toBt(desc.linearVelocity));
        body.rigid->setAngularVelocity(toBt(desc.angularVelocity));
    }
    return {slot, body.generation};
}

void PhysicsWorld::removeBody(BodyId id) {
    BodyRecord& body = impl_->bodyAt(id);
    while (!body.joints.empty())
        impl_->dropJoint(body.joints.back());
    const btTransform transform = impl_->bodyTransform(body);
    impl_->wakeAroundBody(body);
    impl_->unlinkBody(body);
    const std::vector<std::uint32_t> attached = std::move(body.colliders);
    body.colliders.clear();
    body.children.clear();
    body.rigid.reset();
    body.motion.reset();
    body.compound.reset();
    body.alive = false;
    ++body.generation;
    impl_->freeBodies.push_back(id.slot);
    --impl_->liveBodies;
    for (const auto slot : attached) {
        ColliderRecord& collider = impl_->colliders[slot];
        collider.pose = toPose(transform * toBt(collider.pose));
        collider.body = kNone;
        impl_->rebuildLoose(slot);
    }
}

bool PhysicsWorld::isAlive(BodyId id) const {
    return id.slot < impl_->bodies.size() && impl_->bodies[id.slot].alive &&
           impl_->bodies[id.slot].generation == id.generation;
}

BodyKind PhysicsWorld::kind(BodyId id) const {
    return impl_->bodyAt(id).kind;
}

void PhysicsWorld::setKind(BodyId id, BodyKind kind) {
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind == kind) return;
    impl_->resolveMotion(body);
    const btTransform transform = impl_->bodyTransform(body);
    body.kind = kind;
    btRigidBody& rigid = *body.rigid;
    if (kind != BodyKind::Dynamic) {
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    rigid.clearForces();
    // Whatever it becomes, it starts from where it is, so that a kinematic sweep begins here.
    rigid.setWorldTransform(transform);
    rigid.setInterpolationWorldTransform(transform);
    body.motion->target = transform;
    impl_->rebuildBody(id.slot);
    for (const auto joint : std::vector<std::uint32_t>(body.joints))
        impl_->updateJoint(joint);
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    setKind(id, kinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    return impl_->bodyAt(id).kind == BodyKind::Kinematic;
}

float PhysicsWorld::mass(BodyId id) const {
    return impl_->bodyAt(id).mass;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    checkMass(mass);
    BodyRecord& body = impl_->bodyAt(id);
    body.mass = mass;
    impl_->updateMass(body);
    impl_->wake(body);
}

bool PhysicsWorld::usesGravity(BodyId id) const {
    return impl_->bodyAt(id).useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    BodyRecord& body = impl_->bodyAt(id);
    body.useGravity = useGravity;
    impl_->applyGravity(body);
    impl_->wake(body);
}

void PhysicsWorld::setSleepRule(BodyId id, float speed, float seconds) {
    if (!std::isfinite(speed) || speed <= 0.0f || !std::isfinite(seconds) || seconds <= 0.0f)
        throw PhysicsError(fmt::format("sleep speed {} and time {} must be finite and > 0", speed, seconds));
    BodyRecord& body = impl_->bodyAt(id);
    body.sleepSpeed = speed;
    body.sleepTime = seconds;
    impl_->applySleepThresholds(body);
}

void PhysicsWorld::setSolverIterations(BodyId id, int iterations) {
    if (iterations < 0) throw PhysicsError(fmt::format("solver iterations {} must be 0 or more", iterations));
    impl_->bodyAt(id).solverIterations = iterations;
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
    if (!std::isfinite(linear) || !std::isfinite(angular)) throw PhysicsError("damping must be finite");
    BodyRecord& body = impl_->bodyAt(id);
    body.rigid->setDamping(linear, angular);
    impl_->wake(body);
}

std::uint64_t PhysicsWorld::userData(BodyId id) const {
    return impl_->bodyAt(id).userData;
}

void PhysicsWorld::setUserData(BodyId id, std::uint64_t userData) {
    impl_->bodyAt(id).userData = userData;
}

std::vector<ColliderId> PhysicsWorld::colliders(BodyId id) const {
    const BodyRecord& body = impl_->bodyAt(id);
    std::vector<ColliderId> result;
    result.reserve(body.colliders.size());
    for (const auto slot : body.colliders)
        result.push_back(impl_->colliderIdOf(slot));
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld: body pose and motion

Pose PhysicsWorld::pose(BodyId id) const {
    const BodyRecord& body = impl_->bodyAt(id);
    return toPose(impl_->bodyTransform(body));
}

void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
    checkPose(pose);
    auto& body = const_cast<BodyRecord&>(static_cast<const internal::WorldImpl&>(*impl_).bodyAt(id));
    if (body.kind == BodyKind::Kinematic && body.inert && !body.hasOwnObjects) {
        // Kept as given (see BodyRecord::given): a later pose of the same step replaces the target.
        auto& given = body.given;
        if (body.givenCount > 0 && given[body.givenCount - 1].step == impl_->stepCount) {
            given[body.givenCount - 1].pose = pose;
            return;
        }
        if (body.givenCount == 3) {
            given[0] = given[1];
            given[1] = given[2];
            body.givenCount = 2;
        }
        given[body.givenCount++] = {pose, impl_->stepCount, impl_->lastDt};
        return;
    }
    impl_->catchUp(body);
    if (body.kind == BodyKind::Kinematic) {
        impl_->settle(body);
        body.motion->target = toBt(pose);
        return;
    }
    teleport(id, pose);
}

void PhysicsWorld::teleport(BodyId id, const Pose& pose) {
    checkPose(pose);
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) impl_->wakeAroundBody(body);
    impl_->resolveMotion(body);
    const btTransform transform = toBt(pose);
    btRigidBody& rigid = *body.rigid;
    rigid.setWorldTransform(transform);
    rigid.setInterpolationWorldTransform(transform);
    body.motion->target = transform;
    const bool isStatic = body.kind == BodyKind::Static;
    if (isStatic && rigid.isInWorld()) impl_->world.updateSingleAabb(&rigid);
    impl_->placeTriggers(body, transform, isStatic);
    if (body.kind == BodyKind::Dynamic)
        impl_->wake(body);
    else
        impl_->wakeAroundBody(body);
}

void PhysicsWorld::adjustPose(BodyId id, const Pose& pose) {
    checkPose(pose);
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) {
        teleport(id, pose);
        return;
    }
    const btTransform transform = toBt(pose);
    body.rigid->setWorldTransform(transform);
    body.rigid->setInterpolationWorldTransform(transform);
    body.motion->target = transform;
    impl_->placeTriggers(body, transform, false);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord& body = impl_->bodyAt(id);
    return body.kind == BodyKind::Dynamic && body.asleepAtStart &&
           body.rigid->getActivationState() == ISLAND_SLEEPING;
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    BodyRecord& body = impl_->bodyAt(id);
    impl_->resolveMotion(body);
    return toGlm(body.rigid->getLinearVelocity());
}

void PhysicsWorld::setLinearVelocity(BodyId id, const glm::vec3& velocity) {
    checkFinite(velocity, "velocity");
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->setLinearVelocity(toBt(velocity));
    impl_->wake(body);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    BodyRecord& body = impl_->bodyAt(id);
    impl_->resolveMotion(body);
    return toGlm(body.rigid->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& velocity) {
    checkFinite(velocity, "angular velocity");
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->setAngularVelocity(toBt(velocity));
    impl_->wake(body);
}

void PhysicsWorld::addForce(BodyId id, const glm::vec3& force) {
    checkFinite(force, "force");
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->applyCentralForce(toBt(force));
    impl_->wake(body);
}

void PhysicsWorld::addTorque(BodyId id, const glm::vec3& torque) {
    checkFinite(torque, "torque");
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->applyTorque(toBt(torque));
    impl_->wake(body);
}

void PhysicsWorld::addImpulse(BodyId id, const glm::vec3& impulse) {
    checkFinite(impulse, "impulse");
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->applyCentralImpulse(toBt(impulse));
    impl_->wake(body);
}

void PhysicsWorld::addImpulseTorque(BodyId id, const glm::vec3& impulse) {
    checkFinite(impulse, "angular impulse");
    BodyRecord& body = impl_->bodyAt(id);
    if (body.kind != BodyKind::Dynamic) return;
    body.rigid->applyTorqueImpulse(toBt(impulse));
    impl_->wake(body);
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld: colliders

ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc) {
    internal::validateShape(desc.shape);
    checkFinite(desc.scale, "collider scale");
    checkPose(desc.pose);
    checkLayerIndex(desc.layer);
    if (desc.body.valid()) impl_->bodyAt(desc.body);

    const std::uint32_t slot = takeSlot(impl_->colliders, impl_->freeColliders);
    ColliderRecord& collider = impl_->colliders[slot];
    collider.alive = true;
    collider.shape = desc.shape;
    collider.scale = desc.scale;
    collider.pose = desc.pose;
    collider.trigger = desc.isTrigger;
    collider.enabled = desc.enabled;
    collider.layer = desc.layer;
    collider.userData = desc.userData;
    collider.body = desc.body.valid() ? desc.body.slot : kNone;
    collider.eventsBlocked = false;
    collider.baked = internal::bakeShape(desc.shape, desc.scale);
    collider.baked.shape->setUserPointer(impl_.get());
    collider.baked.shape->setUserIndex(static_cast<int>(slot));
    ++impl_->liveColliders;
    if (collider.body != kNone) impl_->bodies[collider.body].colliders.push_back(slot);
    impl_->occupyLayer(desc.layer);
    impl_->rebuild(slot);
    return {slot, collider.generation};
}

void PhysicsWorld::removeCollider(ColliderId id) {
    ColliderRecord& collider = impl_->colliderAt(id);
    if (collider.link != Link::None)
        impl_->wakeAround(*collider.object, collider.object->getWorldTransform());
    impl_->unlinkObject(collider);
    impl_->blockEvents(id.slot);
    collider.alive = false;
    if (collider.body != kNone) {
        auto& attached = impl_->bodies[collider.body].colliders;
        attached.erase(std::find(attached.begin(), attached.end(), id.slot));
        impl_->rebuildBody(collider.body);
    }
    collider.object.reset();
    collider.baked = {};
    collider.body = kNone;
    collider.child = -1;
    ++collider.generation;
    impl_->freeColliders.push_back(id.slot);
    --impl_->liveColliders;
}

bool PhysicsWorld::isAlive(ColliderId id) const {
    return id.slot < impl_->colliders.size() && impl_->colliders[id.slot].alive &&
           impl_->colliders[id.slot].generation == id.generation;
}

BodyId PhysicsWorld::body(ColliderId id) const {
    const ColliderRecord& collider = impl_->colliderAt(id);
    return collider.body == kNone ? BodyId{} : impl_->bodyIdOf(collider.body);
}

void PhysicsWorld::setBody(ColliderId id, BodyId bodyId, const Pose& pose) {
    checkPose(pose);
    ColliderRecord& collider = impl_->colliderAt(id);
    if (bodyId.valid()) impl_->bodyAt(bodyId);
    const std::uint32_t target = bodyId.valid() ? bodyId.slot : kNone;
    const std::uint32_t previous = collider.body;
    impl_->unlinkObject(collider);
    if (previous != kNone) {
        auto& attached = impl_->bodies[previous].colliders;
        attached.erase(std::find(attached.begin(), attached.end(), id.slot));
    }
    collider.body = target;
    collider.pose = pose;
    if (target != kNone) impl_->bodies[target].colliders.push_back(id.slot);
    if (previous != kNone && previous != target) impl_->rebuildBody(previous);
    impl_->rebuild(id.slot);
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
    return impl_->colliderAt(id).pose;
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
    checkPose(pose);
    ColliderRecord& collider = impl_->colliderAt(id);
    collider.pose = pose;
    if (collider.body == kNone) {
        if (collider.link != Link::None) {
            impl_->wakeAround(*collider.object, collider.object->getWorldTransform());
            collider.object->setWorldTransform(toBt(pose));
            collider.object->setInterpolationWorldTransform(toBt(pose));
            impl_->updateAabb(collider);
            impl_->wakeAround(*collider.object, collider.object->getWorldTransform());
        }
        return;
    }
    BodyRecord& body = impl_->bodies[collider.body];
    impl_->wakeAroundBody(body);
    const bool isStatic = body.kind == BodyKind::Static;
    if (body.direct || (collider.child >= 0 && pose.position == glm::vec3(0.0f) &&
                        pose.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && body.children.size() == 1)) {
        impl_->rebuildBody(collider.body); // to or from a direct shape
    } else if (collider.child >= 0) {
        body.compound->updateChildTransform(collider.child, toBt(pose), true);
        impl_->updateMass(body);
        if (isStatic && body.rigid->isInWorld()) impl_->world.updateSingleAabb(body.rigid.get());
        impl_->wakeAroundBody(body);
    } else if (collider.link != Link::None) {
        const btTransform placed = impl_->bodyTransform(body) * toBt(pose);
        collider.object->setWorldTransform(placed);
        collider.object->setInterpolationWorldTransform(placed);
        if (isStatic) impl_->updateAabb(collider);
    }
}

Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
    return toPose(impl_->colliderTransform(impl_->colliderAt(id)));
}

Shape PhysicsWorld::shape(ColliderId id) const {
    return impl_->colliderAt(id).shape;
}

void PhysicsWorld::setShape(ColliderId id, const Shape& shape) {
    internal::validateShape(shape);
    ColliderRecord& collider = impl_->colliderAt(id);
    const internal::BakedShape previous = collider.baked; // kept alive until Bullet lets go of it
    collider.shape = shape;
    collider.baked = internal::bakeShape(shape, collider.scale);
    collider.baked.shape->setUserPointer(impl_.get());
    collider.baked.shape->setUserIndex(static_cast<int>(id.slot));
    impl_->rebuild(id.slot);
}

glm::vec3 PhysicsWorld::scale(ColliderId id) const {
    return impl_->colliderAt(id).scale;
}

void PhysicsWorld::setScale(ColliderId id, const glm::vec3& scale) {
    checkFinite(scale, "collider scale");
    ColliderRecord& collider = impl_->colliderAt(id);
    collider.scale = scale;
    setShape(id, collider.shape);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    return impl_->colliderAt(id).trigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord& collider = impl_->colliderAt(id);
    if (collider.trigger == isTrigger) return;
    collider.trigger = isTrigger;
    impl_->rebuild(id.slot);
}

bool PhysicsWorld::isEnabled(ColliderId id) const {
    return impl_->colliderAt(id).enabled;
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    ColliderRecord& collider = impl_->colliderAt(id);
    if (collider.enabled == enabled) return;
    collider.enabled = enabled;
    if (!enabled) impl_->blockEvents(id.slot);
    impl_->rebuild(id.slot);
}

int PhysicsWorld::layer(ColliderId id) const {
    return impl_->colliderAt(id).layer;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
    checkLayerIndex(layer);
    ColliderRecord& collider = impl_->colliderAt(id);
    if (collider.layer == layer) return;
    collider.layer = layer;
    impl_->occupyLayer(layer);
    impl_->rebuild(id.slot);
}

std::uint64_t PhysicsWorld::userData(ColliderId id) const {
    return impl_->colliderAt(id).userData;
}

void PhysicsWorld::setUserData(ColliderId id, std::uint64_t userData) {
    impl_->colliderAt(id).userData = userData;
}

bool PhysicsWorld::receivesEvents(ColliderId id) const {
    return isAlive(id) && !impl_->colliders[id.slot].eventsBlocked;
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld: joints

namespace {

void checkAngle(float angle, const char* what) {
    if (!std::isfinite(angle)) throw PhysicsError(fmt::format("joint {} must be finite", what));
}

/// The relative turn of the joint's two frames, in the joint's frame (X = the axis).
glm::quat frameTurn(const btTransform& bodyA, const btTransform& bodyB, const Pose& frameA,
                    const Pose& frameB) {
    const btTransform a = bodyA * toBt(frameA);
    const btTransform b = bodyB * toBt(frameB);
    return glm::normalize(toGlm((b.inverse() * a).getRotation()));
}

/// The turn about X of a rotation, in (-pi, pi].
float turnAboutX(const glm::quat& q) {
    float angle = 2.0f * std::atan2(q.x, q.w);
    if (angle > glm::pi<float>()) angle -= 2.0f * glm::pi<float>();
    if (angle <= -glm::pi<float>()) angle += 2.0f * glm::pi<float>();
    return angle;
}

} // namespace

JointId PhysicsWorld::createJoint(const JointDesc& desc) {
    BodyRecord& body = impl_->bodyAt(desc.body);
    BodyRecord* connected = desc.connectedBody.valid() ? &impl_->bodyAt(desc.connectedBody) : nullptr;
    if (connected == &body) throw PhysicsError("a joint cannot join a body to itself");
    checkPose(desc.frame);
    checkPose(desc.connectedFrame);
    checkAngle(desc.swing1, "swing1");
    checkAngle(desc.swing2, "swing2");
    checkAngle(desc.twist, "twist");
    checkAngle(desc.lowerAngle, "lowerAngle");
    checkAngle(desc.upperAngle, "upperAngle");
    if (desc.kind == JointKind::ConeTwist && (desc.swing1 < 0.0f || desc.swing2 < 0.0f || desc.twist < 0.0f))
        throw PhysicsError(fmt::format("cone-twist spans ({}, {}, {}) must not be negative", desc.swing1,
                                       desc.swing2, desc.twist));
    if (desc.kind == JointKind::Hinge && desc.lowerAngle > desc.upperAngle)
        throw PhysicsError(
            fmt::format("hinge limits {} .. {} are in the wrong order", desc.lowerAngle, desc.upperAngle));

    const std::uint32_t slot = takeSlot(impl_->joints, impl_->freeJoints);
    JointRecord& joint = impl_->joints[slot];
    joint.alive = true;
    joint.active = false;
    joint.kind = desc.kind;
    joint.body = desc.body.slot;
    joint.connected = connected ? desc.connectedBody.slot : kNone;
    joint.frame = desc.frame;
    joint.connectedFrame = desc.connectedFrame;

    btRigidBody& a = *body.rigid;
    btRigidBody& b = connected ? *connected->rigid : btTypedConstraint::getFixedBody();
    const btTransform frameA = toBt(desc.frame);
    const btTransform frameB = toBt(desc.connectedFrame);
    if (desc.kind == JointKind::ConeTwist) {
        // Bullet's cone-twist: twist about X, swing span 1 about Z, span 2 about Y.
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
        // The limit eases in over the last fifth of each span instead of standing as a wall there: a limb
        // lying against its limit then settles instead of chattering on it (and never falls asleep).
        cone->setLimit(desc.swing2, desc.swing1, desc.twist, 0.8f);
        joint.constraint = std::move(cone);
    } else {
        // Bullet's hinge turns about Z of its frames: turn ours (X = the axis) so that its Z is our X.
        const btTransform toZ(btQuaternion(btVector3(0, 1, 0), glm::half_pi<float>()), btVector3(0, 0, 0));
        auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA * toZ, frameB * toZ);
        // Bullet's hinge angle is ours: the body's frame turned against the connected one.
        if (desc.useLimits)
            hinge->setLimit(desc.lowerAngle, desc.upperAngle);
        else
            hinge->setLimit(1.0f, -1.0f); // low above high: free
        joint.constraint = std::move(hinge);
    }
    // The user id says whether the joined bodies collide (0: they do not).
    joint.constraint->setUserConstraintId(desc.collideConnected ? 1 : 0);
    body.joints.push_back(slot);
    if (connected) connected->joints.push_back(slot);

    ++impl_->liveJoints;
    impl_->updateJoint(slot);
    impl_->wake(body);
    if (connected) impl_->wake(*connected);
    return {slot, joint.generation};
}

void PhysicsWorld::removeJoint(JointId id) {
    if (!isAlive(id))
        throw PhysicsError(fmt::format("stale or empty joint handle (slot {}, generation {})",
                                       static_cast<std::int64_t>(id.valid() ? id.slot : -1), id.generation));
    impl_->dropJoint(id.slot);
}

bool PhysicsWorld::isAlive(JointId id) const {
    return id.slot < impl_->joints.size() && impl_->joints[id.slot].alive &&
           impl_->joints[id.slot].generation == id.generation;
}

float PhysicsWorld::jointAngle(JointId id) const {
    if (!isAlive(id))
        throw PhysicsError(fmt::format("stale or empty joint handle (slot {}, generation {})",
                                       static_cast<std::int64_t>(id.valid() ? id.slot : -1), id.generation));
    const JointRecord& joint = impl_->joints[id.slot];
    const btTransform a = impl_->bodyTransform(impl_->bodies[joint.body]);
    const btTransform b = joint.connected == kNone ? btTransform::getIdentity()
                                                   : impl_->bodyTransform(impl_->bodies[joint.connected]);
    return turnAboutX(frameTurn(a, b, joint.frame, joint.connectedFrame));
}

bool PhysicsWorld::isJointActive(JointId id) const {
    if (!isAlive(id))
        throw PhysicsError(fmt::format("stale or empty joint handle (slot {}, generation {})",
                                       static_cast<std::int64_t>(id.valid() ? id.slot : -1), id.generation));
    return impl_->joints[id.slot].active;
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld: stepping and queries

std::vector<ContactEvent> PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) throw PhysicsError(fmt::format("physics step {} must be > 0", dt));
    for (const auto slot : impl_->blocked)
        impl_->colliders[slot].eventsBlocked = false;
    impl_->blocked.clear();

    impl_->flushProxies();
    impl_->wakeSleepers();
    impl_->prepareBodies(dt);
    impl_->triggerTouches.clear();
    // No sub-steps: exactly one step of dt (the glue runs the fixed-step accumulator).
    impl_->world.stepSimulation(dt, 0, dt);
    ++impl_->stepCount;
    impl_->lastDt = dt;
    impl_->collectTouches();
    return impl_->tracker.update(
        impl_->touches, [this](ColliderId id) { return isAlive(id); },
        [this](ColliderId a, ColliderId b) {
            return isAlive(a) && isAlive(b) && impl_->colliders[a.slot].enabled &&
                   impl_->colliders[b.slot].enabled &&
                   impl_->dormant(impl_->colliders[a.slot].body, impl_->colliders[b.slot].body);
        });
}

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) const {
    impl_->flushProxies();
    auto hits = impl_->cast(origin, direction, maxDistance, layerMask, hitTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RayHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, std::uint32_t layerMask,
                                             bool hitTriggers) const {
    impl_->flushProxies();
    return impl_->cast(origin, direction, maxDistance, layerMask, hitTriggers, true);
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->liveBodies;
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->liveColliders;
}

std::size_t PhysicsWorld::jointCount() const {
    return impl_->liveJoints;
}

} // namespace engine::physics
