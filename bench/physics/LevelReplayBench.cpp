// Side by side: the bodies, colliders and motion of a real level (a trace recorded from a headless run of
// Level_1 with its winning script, see LevelTrace.h) stepped once by plain Bullet and once through our
// physics layer (the scene components, the glue and the world), in the same run. Prints the ratio.
//
//   bench_physics_level [TRACE] [benchmark options]

#include "LevelTrace.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/components/CharacterJoint.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Read when trace() is first called, so main has to replace it before that; a later change has no
// effect.
std::string gTracePath = STICKRUN_TRACE_FILE;
std::string gLayersPath = std::string(STICKRUN_ASSETS_DIR) + "/resources/Layers.json";
constexpr float kStep = 0.02f;

// Loaded once, on the first call, and shared by both replays. The checking run in main makes that
// first call, which keeps the file reading out of the timed runs.
const bench::LevelTrace& trace() {
    static const bench::LevelTrace t = bench::loadTrace(gTracePath);
    return t;
}

const engine::physics::LayerSettings& layers() {
    static const engine::physics::LayerSettings l = engine::physics::LayerSettings::loadFile(gLayersPath);
    return l;
}

// Reads three consecutive values starting at index i, so i + 2 must still lie within the op's
// values.
glm::vec3 vec(const bench::TraceOp& op, int i) {
    return {op.v[i], op.v[i + 1], op.v[i + 2]};
}

// ---- through our layer ---------------------------------------------------------------------------

/// Counts the contact callbacks of its object, as a game component would hear them. In the checking run
/// it also notes each distinct event (step, pair, kind), to compare with plain Bullet's.
class Counter : public engine::Component {
  public:
    // The statics are shared by every Counter, since the callbacks land on many objects but one
    // total is wanted. replayThroughOurLayer sets heard and step back to 0.
    static inline long heard = 0;
    static inline int step = 0;
    // Null except during the checking run; timed runs then pay only for the increment and this
    // test.
    static inline std::set<std::tuple<int, const void*, const void*, int>>* events = nullptr;
    // Kinds are 0 for enter, 1 for stay and 2 for exit, the same for triggers and collisions, so
    // an event's key doesn't depend on which of the two reported it.
    void onTriggerEnter(engine::Collider& o) override { note(&o, 0); }
    void onTriggerStay(engine::Collider& o) override { note(&o, 1); }
    void onTriggerExit(engine::Collider* o) override { note(o, 2); }
    void onCollisionEnter(const engine::Collision& c) override { note(c.collider, 0); }
    void onCollisionStay(const engine::Collision& c) override { note(c.collider, 1); }
    void onCollisionExit(const engine::Collision& c) override { note(c.collider, 2); }
    bool wantsTicks() const override { return false; }

  private:
    // Both objects of a pair may report the same contact. Ordering the two collider addresses
    // gives both reports the same key, so the set keeps one entry per step, pair and kind, while
    // heard counts each callback. Exit can pass a null collider, which is counted but not
    // recorded.
    void note(const engine::Collider* other, int kind) {
        ++heard;
        if (!events) return;
        const void* self = gameObject().getComponent<engine::Collider>();
        if (other && &other->gameObject() != &gameObject() && self)
            events->emplace(step, std::min<const void*>(self, other), std::max<const void*>(self, other),
                            kind);
    }
};

/// Plays the trace through scene objects, colliders, rigid bodies and the physics system.
long replayThroughOurLayer(benchmark::State* state, const double* start = nullptr, double* best = nullptr,
                           double (*clock)() = nullptr) {
    // Applies each step's ops to the scene and then steps the physics directly, without running
    // whole world frames. The timing pointers are optional, but when best is given, start and
    // clock must be given too.
    engine::World world;
    engine::PhysicsSystem physics(layers());
    std::vector<engine::SceneObject*> objects(trace().objectCount, nullptr);
    std::vector<engine::Collider*> colliders(trace().colliderCount, nullptr);
    Counter::heard = 0;
    Counter::step = 0;
    for (const auto& step : trace().steps) {
        ++Counter::step;
        bool removed = false;
        for (const bench::TraceOp& op : step) {
            // What id and arg mean depends on the op. For B, id names the new collider and arg its
            // object; for E and T, id is a collider; for O the object doesn't exist yet. In the
            // other kinds id is the object.
            engine::SceneObject* o = op.kind == 'B' ? objects[op.arg] : nullptr;
            if (op.kind != 'B' && op.kind != 'E' && op.kind != 'T' && op.kind != 'O') o = objects[op.id];
            switch (op.kind) {
            case 'O': {
                engine::Transform* parent = op.arg >= 0 ? &objects[op.arg]->transform() : nullptr;
                engine::SceneObject& created = world.createObject("o", parent);
                // Layer and active flag are applied before the later ops of the step add colliders
                // or bodies to the object.
                created.setLayer(static_cast<int>(op.v[0]));
                if (op.v[1] == 0.0f) created.setActive(false);
                objects[op.id] = &created;
                break;
            }
            case 'P':
                o->transform().setLocalPosition(vec(op, 0));
                // glm's constructor takes w first, so the trace holds a rotation as w, x, y, z in
                // v[3] to v[6].
                o->transform().setLocalRotation(glm::quat(op.v[3], op.v[4], op.v[5], op.v[6]));
                o->transform().setLocalScale(vec(op, 7));
                break;
            case 'H':
                o->transform().setParent(op.arg >= 0 ? &objects[op.arg]->transform() : nullptr, false);
                break;
            case 'L':
                o->setLayer(op.arg);
                break;
            case 'A':
                o->setActive(op.arg != 0);
                break;
            case 'B': {
                engine::Collider* c = nullptr;
                // The shape decides how v[0] to v[2] are read: three side lengths for a box (0), a
                // radius in v[0] for a sphere (1), and otherwise a capsule's radius, height and
                // axis number.
                const int shape = static_cast<int>(op.v[6]);
                if (shape == 0) {
                    auto& box = o->addComponent<engine::BoxCollider>();
                    box.size = vec(op, 0);
                    c = &box;
                } else if (shape == 1) {
                    auto& sphere = o->addComponent<engine::SphereCollider>();
                    sphere.radius = op.v[0];
                    c = &sphere;
                } else {
                    auto& capsule = o->addComponent<engine::CapsuleCollider>();
                    capsule.radius = op.v[0];
                    capsule.height = op.v[1];
                    capsule.direction = static_cast<int>(op.v[2]);
                    c = &capsule;
                }
                c->center = vec(op, 3);
                c->isTrigger = op.v[7] != 0.0f;
                if (op.v[8] == 0.0f) c->setEnabled(false);
                // An object can hold several colliders but gets a single Counter; a second one
                // would count the same callbacks again.
                if (!o->getComponent<Counter>()) o->addComponent<Counter>();
                colliders[op.id] = c;
                break;
            }
            case 'E':
                colliders[op.id]->setEnabled(op.arg != 0);
                break;
            case 'T':
                colliders[op.id]->isTrigger = op.arg != 0;
                break;
            case 'R': {
                auto& body = o->addComponent<engine::Rigidbody>();
                // A body just added takes its kind through the field; a later change of a live
                // body goes through setKinematic in the K op.
                body.isKinematic = op.arg != 0;
                body.mass = op.v[0];
                body.useGravity = op.v[1] != 0.0f;
                break;
            }
            case 'K':
                o->getComponent<engine::Rigidbody>()->setKinematic(op.arg != 0);
                break;
            case 'J': {
                engine::Joint* joint = nullptr;
                // v[0] picks the joint type and with it the meaning of v[11] to v[13]: swing 1,
                // swing 2 and twist limits for a character joint, or least angle, greatest angle
                // and a use-limits flag for a hinge.
                if (op.v[0] == 0.0f) {
                    auto& cone = o->addComponent<engine::CharacterJoint>();
                    cone.swingAxis = vec(op, 8);
                    cone.swing1Limit = op.v[11], cone.swing2Limit = op.v[12], cone.twistLimit = op.v[13];
                    joint = &cone;
                } else {
                    auto& hinge = o->addComponent<engine::HingeJoint>();
                    hinge.minAngle = op.v[11], hinge.maxAngle = op.v[12], hinge.useLimits = op.v[13] != 0.0f;
                    joint = &hinge;
                }
                joint->anchor = vec(op, 2);
                joint->axis = vec(op, 5);
                joint->enableCollision = op.v[1] != 0.0f;
                // A negative arg means that no other body is connected, and connectedBody is left
                // as it was created.
                if (op.arg >= 0) joint->connectedBody = objects[op.arg]->getComponent<engine::Rigidbody>();
                joint->captureRestPose(); // against the connected body just set
                break;
            }
            case 'X':
                world.destroy(*o);
                // The id no longer refers to an object, so the stale pointer is dropped at once.
                objects[op.id] = nullptr;
                removed = true;
                break;
            }
        }
        // Flushed once after all ops of the step, and before stepping, so that destroyed objects
        // take no part in the step.
        if (removed) world.flushRemovals();
        physics.frameStart();
        physics.physicsStep(kStep);
    }
    if (state) state->PauseTiming(); // tearing down is not stepping
    // Taken before the return, because world and physics are torn down when the function leaves
    // and that time must not count.
    if (best) *best = std::min(*best, clock() - *start);
    return Counter::heard;
}

// ---- plain Bullet --------------------------------------------------------------------------------

/// The same trace with Bullet alone: its own small transform tree, one btRigidBody per body (its solid
/// colliders as its shape, a compound only when needed), one collision object per trigger of a body and
/// per collider without a body, layers through Bullet's group and mask, resting bodies asleep, and the
/// step's touching pairs compared with the last step's for enter, stay and exit.
class PlainReplay {
  public:
    // Automatic refreshing of every bounding box is switched off, so resting objects cost nothing
    // per step. In exchange, refresh must update the box of a static collider itself whenever it
    // moves one.
    PlainReplay() {
        world_.getPairCache()->setOverlapFilterCallback(&filter_);
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        // Sized once from the trace and indexed by trace id. The vectors don't grow afterwards, so
        // references to their elements stay valid while ops are applied.
        objects_.resize(trace().objectCount);
        colliders_.resize(trace().colliderCount);
    }
    // The containers are declared after world_ and so are destroyed before it. Whatever is still
    // registered has to be taken out here, or the world would be left with pointers to freed
    // objects. unlinkBody takes the joints out as well.
    ~PlainReplay() {
        for (std::size_t c = 0; c < colliders_.size(); ++c)
            unlinkCollider(static_cast<int>(c));
        for (std::size_t o = 0; o < objects_.size(); ++o)
            unlinkBody(static_cast<int>(o));
    }

    // Each step runs in a fixed order: record the ops, push the changes into Bullet, step, then
    // compare contacts. Poses, joints, last contacts and the event total all stay in the object,
    // so one instance plays the trace once.
    long run() {
        for (const auto& step : trace().steps) {
            for (const bench::TraceOp& op : step)
                apply(op);
            refresh();
            // With 0 as the greatest number of substeps, Bullet takes one step of exactly the time
            // given, without splitting it up or interpolating, so one trace step is one simulation
            // step.
            world_.stepSimulation(kStep, 0, kStep);
            contacts();
        }
        return events_;
    }

  private:
    // One slot per trace id. The pose is relative to the parent; worldOf works out the world pose
    // when it is needed. Clearing the slot also frees its body, so the body must have left the
    // world first.
    struct Object {
        bool alive = false;
        int parent = -1;
        std::vector<int> children;
        std::vector<int> colliders;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1, 0, 0, 0};
        int layer = 0;
        bool activeSelf = true;
        bool moved = false;   ///< the world pose may have changed
        bool rebuild = false; ///< colliders came, went or changed: rebuild the Bullet side
        // body
        bool hasBody = false, kinematic = true, gravity = true;
        float mass = 1.0f;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> rigid;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<int> parts; ///< solid collider ids in the shape, by child index
    };
    // connected is -1 when the joint is tied to the world. The frames are fixed when the joint
    // appears, while the constraint comes and goes with the bodies.
    struct Joint {
        int object = -1, connected = -1;
        bool hinge = false, collide = false;
        glm::vec3 limits{0.0f}; ///< degrees: swing 1, swing 2, twist; or least, greatest, limited
        btTransform frameA, frameB;
        std::unique_ptr<btTypedConstraint> constraint;
    };
    // size is read by shape: side lengths for a box, the radius in x for a sphere, and radius,
    // height and axis number for a capsule. bt holds the shape with the world scale already worked
    // in, so a new scale needs a new bt.
    struct Collider {
        bool alive = false;
        int object = -1;
        int shape = 0;
        glm::vec3 size{1.0f}, center{0.0f};
        bool trigger = false, enabled = true;
        int body = -1; ///< the object whose body it belongs to
        std::unique_ptr<btConvexInternalShape> bt;
        std::unique_ptr<btCollisionObject> own;         ///< triggers of bodies and colliders without a body
        btTransform local = btTransform::getIdentity(); ///< relative to its body
    };

    // Stops at an object already marked, because its subtree was queued along with it. An object
    // attached later is marked by its own O or H op, which keeps that true.
    void markMoved(int o) {
        Object& object = objects_[o];
        if (object.moved) return;
        object.moved = true;
        moved_.push_back(o);
        for (int child : object.children)
            markMoved(child);
    }
    // Unlike markMoved, this goes on into the children even when the object is already flagged.
    // The flag only prevents a second entry in rebuilds_.
    void markRebuild(int o) {
        if (!objects_[o].rebuild) rebuilds_.push_back(o);
        objects_[o].rebuild = true;
        for (int child : objects_[o].children)
            markRebuild(child);
    }

    // Most ops only record the change and mark what it affects, so many ops on one object cost one
    // rebuild in refresh. The exceptions are K, which replaces an existing body at once, X, which
    // removes at once, and J, which must read the poses as they are now.
    void apply(const bench::TraceOp& op) {
        switch (op.kind) {
        case 'O': {
            Object& o = objects_[op.id];
            o.alive = true;
            o.parent = op.arg;
            if (op.arg >= 0) objects_[op.arg].children.push_back(op.id);
            o.layer = static_cast<int>(op.v[0]);
            o.activeSelf = op.v[1] != 0.0f;
            markMoved(op.id);
            break;
        }
        case 'P': {
            Object& o = objects_[op.id];
            o.position = vec(op, 0);
            o.rotation = glm::normalize(glm::quat(op.v[3], op.v[4], op.v[5], op.v[6]));
            const glm::vec3 scale = vec(op, 7);
            // The scale is baked into the shapes, so only a changed scale asks for a rebuild; a
            // new position or rotation just moves the object.
            if (scale != o.scale) markRebuild(op.id);
            o.scale = scale;
            markMoved(op.id);
            break;
        }
        case 'H': {
            Object& o = objects_[op.id];
            // The object must leave its old parent's list first, or marks on the old parent would
            // still reach it. Its local pose is kept, so its world pose follows the new parent; a
            // new parent can also mean a different body, hence both marks.
            if (o.parent >= 0) std::erase(objects_[o.parent].children, op.id);
            o.parent = op.arg;
            if (op.arg >= 0) objects_[op.arg].children.push_back(op.id);
            markRebuild(op.id);
            markMoved(op.id);
            break;
        }
        case 'L':
            objects_[op.id].layer = op.arg;
            // Bullet takes group and mask when an object is added to the world, so a new layer
            // only counts after it has been added again.
            markRebuild(op.id);
            break;
        case 'A':
            objects_[op.id].activeSelf = op.arg != 0;
            // Activity is inherited, so the whole subtree may enter or leave the world.
            markRebuild(op.id);
            markMoved(op.id);
            break;
        case 'B': {
            Collider& c = colliders_[op.id];
            c.alive = true;
            // For this op id is the collider and arg the object that carries it.
            c.object = op.arg;
            c.shape = static_cast<int>(op.v[6]);
            c.size = vec(op, 0);
            c.center = vec(op, 3);
            c.trigger = op.v[7] != 0.0f;
            c.enabled = op.v[8] != 0.0f;
            objects_[op.arg].colliders.push_back(op.id);
            markRebuild(op.arg);
            break;
        }
        case 'E':
            colliders_[op.id].enabled = op.arg != 0;
            markRebuild(colliders_[op.id].object);
            break;
        case 'T':
            colliders_[op.id].trigger = op.arg != 0;
            markRebuild(colliders_[op.id].object);
            break;
        case 'R': {
            Object& o = objects_[op.id];
            o.hasBody = true;
            o.kinematic = op.arg != 0;
            o.mass = op.v[0];
            o.gravity = op.v[1] != 0.0f;
            markRebuild(op.id);
            break;
        }
        case 'K':
            objects_[op.id].kinematic = op.arg != 0;
            switchKind(op.id);
            break;
        case 'J':
            addJoint(op);
            break;
        case 'X':
            remove(op.id);
            break;
        }
    }

    /// The joint's frames from the two objects' poses where it appears, as the joint component takes them.
    void addJoint(const bench::TraceOp& op) {
        // The reference holds only until joints_ grows again, so it isn't kept beyond this call.
        Joint& joint = joints_.emplace_back();
        joint.object = op.id;
        joint.connected = op.arg;
        joint.hinge = op.v[0] != 0.0f;
        joint.collide = op.v[1] != 0.0f;
        joint.limits = vec(op, 11);
        glm::vec3 p, s, cp, cs;
        glm::quat q, cq;
        worldOf(op.id, p, q, s);
        // The rest pose: the object's pose in the connected object's space (or in the world's).
        glm::vec3 restPosition = p;
        // With no connected object the rest pose stays the world pose, which fits the fixed body
        // that linkJoints uses in its place.
        glm::quat restRotation = q;
        if (op.arg >= 0) {
            worldOf(op.arg, cp, cq, cs);
            const glm::quat inverse = glm::inverse(glm::normalize(cq));
            // Without rotation, an object at (0, 2, 0) connected to one at (0, 1, 0) gets the rest
            // position (0, 1, 0).
            restPosition = inverse * (p - cp);
            restRotation = glm::normalize(inverse * q);
        }
        const glm::vec3 anchor = s * vec(op, 2);
        // A hinge has no swing axis of its own, so Y serves as the second direction; a cone joint
        // takes it from v[8] to v[10].
        const glm::quat frame = frameRotation(vec(op, 5), joint.hinge ? glm::vec3(0, 1, 0) : vec(op, 8));
        joint.frameA = toBt(anchor, frame);
        // The same anchor seen from the other side: with the rest position (0, 1, 0) and an anchor
        // of (0, 0.5, 0), frame B sits at (0, 1.5, 0). Both frames coincide in the world at this
        // moment, so the joint starts without error.
        joint.frameB = toBt(restPosition + restRotation * anchor, glm::normalize(restRotation * frame));
    }

    /// The rotation whose X is `axis` and whose Y is as close to `secondary` as it can be (the joint
    /// component's frame).
    static glm::quat frameRotation(const glm::vec3& axis, const glm::vec3& secondary) {
        // An axis too short to normalise falls back to X, which avoids a division by almost zero.
        glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1.0f, 0.0f, 0.0f);
        // Takes away the part of secondary that runs along x. If nothing is left the two were
        // parallel, and a world axis not close to x is used instead: for axis and secondary both
        // (0, 1, 0), the cross product with (1, 0, 0) gives y = (0, 0, -1).
        glm::vec3 y = secondary - x * glm::dot(secondary, x);
        if (glm::length(y) < 1e-4f)
            y = glm::cross(x,
                           std::abs(x.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f));
        y = glm::normalize(y);
        // The third column is the cross product of the other two, which makes the matrix a
        // right-handed rotation as quat_cast needs.
        return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
    }

    /// Joints work while both bodies are in the world and one of them is dynamic; a rebuilt body takes
    /// its joints down with it (unlinkBody) and they are made again here.
    void linkJoints() {
        for (Joint& joint : joints_) {
            // Joints that already have a constraint are passed over, so calling this every step
            // only makes the ones that are absent.
            if (joint.constraint || joint.object < 0) continue;
            const Object& own = objects_[joint.object];
            const Object* other = joint.connected >= 0 ? &objects_[joint.connected] : nullptr;
            if (!own.rigid || !own.rigid->isInWorld() ||
                (other && (!other->rigid || !other->rigid->isInWorld())))
                continue;
            // Two kinematic parties, or a kinematic one tied to the world, leave the solver
            // nothing to move. The joint stays in the list and is tried again after a switch of
            // kind.
            if (own.kinematic && (!other || other->kinematic)) continue;
            btRigidBody& b = other ? *other->rigid : btTypedConstraint::getFixedBody();
            if (joint.hinge) {
                // Bullet's hinge turns about the Z of its frames while the joint's axis is X. A
                // quarter turn about Y takes Z onto X, so with it applied to both frames the hinge
                // turns about the joint's axis.
                const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(0, 0, 0));
                auto hinge = std::make_unique<btHingeConstraint>(*own.rigid, b, joint.frameA * toZ,
                                                                 joint.frameB * toZ);
                // limits.z is the use-limits flag here. The two angles are put in order in case
                // the trace has them swapped; a lower limit above the upper one, as in 1 and -1,
                // is Bullet's way of leaving a hinge free.
                if (joint.limits.z != 0.0f)
                    hinge->setLimit(glm::radians(std::min(joint.limits.x, joint.limits.y)),
                                    glm::radians(std::max(joint.limits.x, joint.limits.y)));
                else
                    hinge->setLimit(1.0f, -1.0f);
                joint.constraint = std::move(hinge);
            } else {
                auto cone =
                    std::make_unique<btConeTwistConstraint>(*own.rigid, b, joint.frameA, joint.frameB);
                // Swing 2 is passed before swing 1, which is the order the call expects for these
                // frames. Negative limits become 0, and 0.8 is the softness.
                cone->setLimit(glm::radians(std::max(joint.limits.y, 0.0f)),
                               glm::radians(std::max(joint.limits.x, 0.0f)),
                               glm::radians(std::max(joint.limits.z, 0.0f)), 0.8f);
                joint.constraint = std::move(cone);
            }
            // Bullet's flag asks whether to disable collisions between the linked bodies, the
            // reverse of what the trace stores.
            world_.addConstraint(joint.constraint.get(), !joint.collide);
        }
    }

    // A constraint refers to its bodies directly, so it has to go before either body is replaced.
    // The Joint entry stays, and linkJoints builds a new constraint from the same frames.
    void unlinkJoints(int o) {
        for (Joint& joint : joints_)
            if ((joint.object == o || joint.connected == o) && joint.constraint) {
                world_.removeConstraint(joint.constraint.get());
                joint.constraint.reset();
            }
    }

    void remove(int o) {
        Object& object = objects_[o];
        // Iterates over a copy, because each removed child erases itself from this object's list.
        for (int child : std::vector<int>(object.children))
            remove(child);
        for (int c : object.colliders) {
            // Taken out of the world while its collision object still exists; the reset then
            // clears alive, which the loop over other bodies' parts relies on.
            unlinkCollider(c);
            colliders_[c] = Collider{};
        }
        unlinkBody(o);
        // Marked first and erased together below. unlinkBody has already dropped the constraints
        // that touched this object, and those of the children went in their own calls.
        for (Joint& joint : joints_) // a joint goes with either of its objects
            if (joint.object == o || joint.connected == o) joint.object = -1;
        std::erase_if(joints_, [](const Joint& joint) { return joint.object < 0; });
        if (object.parent >= 0) std::erase(objects_[object.parent].children, o);
        // A child's collider may have been part of a parent's body. That body's shape still refers
        // to it, so the body is marked and gets built again in refresh, before the next step.
        for (auto& other : objects_)
            if (other.alive && other.hasBody && other.rigid) // a part of another body may have gone
                for (int part : other.parts)
                    if (!colliders_[part].alive) markRebuild(static_cast<int>(&other - objects_.data()));
        // Ids still waiting in moved_ or rebuilds_ do no harm: refresh skips slots that aren't
        // alive.
        object = Object{};
        object.moved = false;
    }

    // One inactive ancestor is enough to make an object inactive. The walk ends at the root, whose
    // parent is -1.
    bool activeInHierarchy(int o) const {
        for (; o >= 0; o = objects_[o].parent)
            if (!objects_[o].activeSelf) return false;
        return true;
    }

    /// World transform and lossy scale of an object.
    void worldOf(int o, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
        const Object& t = objects_[o];
        if (t.parent < 0) {
            position = t.position, rotation = t.rotation, scale = t.scale;
            return;
        }
        // The outputs hold the parent's pose first and are then extended, so position must be
        // worked out before rotation and scale change. A parent at (0, 1, 0) with scale 2 puts a
        // child at local (0, 0, 3) at (0, 1, 6).
        worldOf(t.parent, position, rotation, scale);
        position = position + rotation * (scale * t.position);
        rotation = glm::normalize(rotation * t.rotation);
        // Scales are multiplied axis by axis without regard to rotation, so skew from a turned
        // child under an uneven scale is lost.
        scale = scale * t.scale;
    }

    static btTransform toBt(const glm::vec3& p, const glm::quat& q) {
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }

    // The nearest object with a body, starting with the object itself; -1 means the collider is
    // static.
    int bodyOf(int o) const {
        for (; o >= 0; o = objects_[o].parent)
            if (objects_[o].hasBody) return o;
        return -1;
    }

    void bakeShape(Collider& c, const glm::vec3& lossy) {
        // Mirrored scales count as positive and none falls below 1e-4, so a flattened object still
        // has a shape with some volume.
        const glm::vec3 s = glm::max(glm::abs(lossy), glm::vec3(1e-4f));
        if (c.shape == 0) {
            // Bullet takes half sizes: a size of (1, 2, 1) at scale 2 gives (1, 2, 1). The margin
            // is a tenth of the thinnest half, at most 0.01, so a half of 0.05 gets 0.005 and a
            // thin box isn't swallowed by its margin.
            const glm::vec3 half = glm::max(glm::abs(c.size) * 0.5f * s, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
            box->setMargin(std::min(0.01f, 0.1f * std::min({half.x, half.y, half.z})));
            c.bt = std::move(box);
        } else if (c.shape == 1) {
            // A sphere can't be stretched, so the largest of the three scales sets its radius.
            c.bt = std::make_unique<btSphereShape>(c.size.x * std::max({s.x, s.y, s.z}));
        } else {
            const int axis = static_cast<int>(c.size.z);
            // The radius follows the larger scale across the axis and the height the scale along
            // it.
            const float radius = c.size.x * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // height includes both caps, while Bullet wants only the part between them: height 2
            // with radius 0.5 leaves 1. Where the caps alone exceed the height the result is 0,
            // which makes it a sphere.
            const float cylinder = std::max(c.size.y * s[axis] - 2 * radius, 0.0f);
            if (axis == 0)
                c.bt = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 2)
                c.bt = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                c.bt = std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }

    void unlinkCollider(int c) {
        Collider& collider = colliders_[c];
        // A broadphase handle shows that the object is in the world; only then may it be removed.
        if (collider.own && collider.own->getBroadphaseHandle())
            world_.removeCollisionObject(collider.own.get());
        collider.own.reset();
    }
    // The body leaves the world but isn't freed, because rebuildBody still reads its pose and
    // velocity.
    void unlinkBody(int o) {
        Object& object = objects_[o];
        unlinkJoints(o);
        if (object.rigid && object.rigid->isInWorld()) world_.removeRigidBody(object.rigid.get());
    }

    // One bit per layer, so layer 3 gives 8, and the masks hold the same bits for the layers to
    // meet.
    int group(int layer) const { return 1 << layer; }
    int mask(int layer) const { return static_cast<int>(layers().collisionMask(layer)); }
    int triggerMask(int layer) const { return static_cast<int>(layers().triggerMask(layer)); }

    /// Rebuild the Bullet side of an object whose colliders or body changed.
    void rebuild(int o) {
        Object& object = objects_[o];
        object.rebuild = false;
        const bool active = activeInHierarchy(o);
        // All colliders are detached and their body looked up again before any is rebuilt, since a
        // changed parent or a new body may have given them a different owner.
        for (int c : object.colliders) {
            Collider& collider = colliders_[c];
            unlinkCollider(c);
            collider.body = bodyOf(o);
            // A collider under its body's object changes the body's compound, not the body's
            // whole subtree (marking the subtree would come back to this object again).
            if (collider.body >= 0 && collider.body != o) bodyRebuilds_.push_back(collider.body);
        }
        for (int c : object.colliders) {
            Collider& collider = colliders_[c];
            glm::vec3 p, s;
            glm::quat q;
            worldOf(o, p, q, s);
            bakeShape(collider, s);
            collider.bt->setUserIndex(c);
            // The shape has been baked by now even for a collider that stays out of the world.
            if (!active || !collider.enabled) continue;
            // Only static colliders and triggers get a collision object of their own. A solid
            // collider under a body lives in that body's shape instead.
            if (collider.body < 0 || collider.trigger) {
                collider.own = std::make_unique<btCollisionObject>();
                collider.own->setCollisionShape(collider.bt.get());
                // The first index names the collider for colliderOf; the second names the body, or
                // -1, so that Filter can tell a body's own parts apart from others.
                collider.own->setUserIndex(c);
                collider.own->setUserIndex2(collider.body);
                int flags = collider.body < 0 ? btCollisionObject::CF_STATIC_OBJECT
                                              : btCollisionObject::CF_KINEMATIC_OBJECT;
                // Contacts are still found, but nothing is pushed.
                if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                collider.own->setCollisionFlags(flags);
                collider.own->setWorldTransform(toBt(p + q * (s * collider.center), q));
                // Asleep, so a static collider counts as resting and Bullet doesn't refresh its
                // box each step.
                if (collider.body < 0) collider.own->setActivationState(ISLAND_SLEEPING);
                if (collider.body >= 0) {
                    // A trigger on a body must stay active, because its box has to follow the body
                    // from step to step.
                    collider.own->setActivationState(DISABLE_DEACTIVATION);
                    bodyTriggers_.push_back(c);
                }
                // A trigger meets only the layers it reports.
                world_.addCollisionObject(collider.own.get(), group(object.layer),
                                          collider.trigger ? triggerMask(object.layer) : mask(object.layer));
            }
        }
        // Last, because the body takes over the shapes baked above. Colliders on child objects
        // join when those are rebuilt, as each of them queues this body again.
        if (object.hasBody) rebuildBody(o, active);
    }

    /// The collider's pose relative to its body.
    btTransform localPose(const Collider& c) const {
        glm::vec3 position = c.center;
        glm::quat rotation(1, 0, 0, 0);
        // Climbs from the collider's object up to, but not including, the body, then applies the
        // body's world scale. A centre of (0, 1, 0) on a child at (0, 0, 2) under a body of scale
        // 2 gives (0, 2, 4). c.body must not be -1.
        for (int t = c.object; t >= 0 && t != c.body; t = objects_[t].parent) {
            const Object& o = objects_[t];
            position = o.position + o.rotation * (o.scale * position);
            rotation = o.rotation * rotation;
        }
        glm::vec3 p, s;
        glm::quat q;
        worldOf(c.body, p, q, s);
        return toBt(s * position, glm::normalize(rotation));
    }

    void rebuildBody(int o, bool active) {
        Object& object = objects_[o];
        // Takes the old body and its constraints out of the world before its shape and motion
        // state are replaced below.
        unlinkBody(o);
        object.parts.clear();
        int layerBits = 0, maskBits = 0;
        // Looks through the colliders of the whole trace, since a body's parts may sit on objects
        // anywhere below it.
        for (std::size_t c = 0; c < colliders_.size(); ++c) {
            Collider& collider = colliders_[c];
            if (!collider.alive || collider.body != o || collider.trigger || !collider.enabled) continue;
            if (!activeInHierarchy(collider.object)) continue;
            collider.local = localPose(collider);
            object.parts.push_back(static_cast<int>(c));
            // A Bullet body has a single group and mask, so it gets the union of its parts: layers
            // 3 and 5 give 8 | 32 = 40.
            layerBits |= group(objects_[collider.object].layer);
            maskBits |= mask(objects_[collider.object].layer);
        }
        btCollisionShape* shape = nullptr;
        object.compound.reset();
        // The lone shape is used directly when it sits exactly at the body's origin, which saves
        // the compound's extra work. With no parts at all, an empty compound keeps the body valid.
        if (object.parts.size() == 1 && colliders_[object.parts[0]].local == btTransform::getIdentity()) {
            shape = colliders_[object.parts[0]].bt.get();
        } else {
            object.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(object.parts.size()));
            for (int part : object.parts)
                object.compound->addChildShape(colliders_[part].local, colliders_[part].bt.get());
            shape = object.compound.get();
        }
        glm::vec3 p, s;
        glm::quat q;
        worldOf(o, p, q, s);
        // A dynamic body that is rebuilt goes on from where the simulation has it, not from the
        // trace's pose; only a new or kinematic body takes the object's pose.
        const btTransform pose = object.rigid ? object.rigid->getWorldTransform() : toBt(p, q);
        const btVector3 velocity = object.rigid ? object.rigid->getLinearVelocity() : btVector3(0, 0, 0);
        object.motion = std::make_unique<btDefaultMotionState>(object.kinematic ? toBt(p, q) : pose);
        btVector3 inertia(0, 0, 0);
        // Bullet treats mass 0 as not movable by forces, which is what a kinematic body needs.
        const float mass = object.kinematic ? 0.0f : object.mass;
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, object.motion.get(), shape, inertia);
        info.m_friction = 0.5f;
        info.m_angularDamping = 0.05f; // the rigid body component's default
        object.rigid = std::make_unique<btRigidBody>(info);
        // -1 tells colliderOf that this is a body, whose collider must be found through its parts;
        // the second index is the object id.
        object.rigid->setUserIndex(-1);
        object.rigid->setUserIndex2(o);
        if (object.kinematic) {
            // Mass 0 made Bullet flag the body as static. Left in place, that flag would make
            // Filter refuse its pairs with static colliders.
            object.rigid->setCollisionFlags(
                (object.rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            object.rigid->setActivationState(DISABLE_DEACTIVATION);
        } else {
            object.rigid->setLinearVelocity(velocity);
            // Asleep once no point moves faster than 0.8 m/s: the turn allowed is that over the reach.
            float reach = 0.0f;
            // The reach is the farthest any part's bounding sphere extends from the body's origin.
            // A reach of 0.4 allows 0.8 / 0.4 = 2 rad/s; a reach of 2 would give 0.4, which is
            // raised to 1.
            for (int part : object.parts) {
                btVector3 centre;
                btScalar radius = 0.0f;
                colliders_[part].bt->getBoundingSphere(centre, radius);
                reach = std::max(reach, (colliders_[part].local * centre).length() + radius);
            }
            object.rigid->setSleepingThresholds(0.8f, reach > 0.0f ? std::max(1.0f, 0.8f / reach) : 1.0f);
        }
        // An inactive object still has a body, only outside the world; linkJoints checks for that.
        if (!active) return;
        world_.addRigidBody(object.rigid.get(), layerBits, maskBits);
        // Must follow addRigidBody, which gives the body the world's gravity and would overwrite
        // the zero.
        if (!object.kinematic && !object.gravity) object.rigid->setGravity(btVector3(0, 0, 0));
    }

    void switchKind(int o) {
        Object& object = objects_[o];
        // A body added in the same step hasn't been built yet; the rebuild already queued will
        // pick up the new kind.
        if (!object.rigid) return;
        const btVector3 velocity = object.rigid->getLinearVelocity();
        rebuildBody(o, activeInHierarchy(o));
        if (!object.kinematic) {
            // Bullet derives a kinematic body's velocity from its moves, so a body let go carries
            // on at the speed it had. It is woken in order to take part in the coming step.
            object.rigid->setLinearVelocity(velocity);
            object.rigid->activate(true);
        }
    }

    /// Push rebuilt objects and moved poses into Bullet.
    void refresh() {
        for (std::size_t k = 0; k < rebuilds_.size(); ++k) // a rebuild may ask for its body's
            if (objects_[rebuilds_[k]].alive && objects_[rebuilds_[k]].rebuild) rebuild(rebuilds_[k]);
        rebuilds_.clear();
        // Several colliders may have asked for the same body; sorting and removing repeats builds
        // it once. This comes after all object rebuilds, so every part's shape is already baked.
        std::sort(bodyRebuilds_.begin(), bodyRebuilds_.end());
        bodyRebuilds_.erase(std::unique(bodyRebuilds_.begin(), bodyRebuilds_.end()), bodyRebuilds_.end());
        for (const int b : bodyRebuilds_)
            if (objects_[b].alive && objects_[b].hasBody) rebuildBody(b, activeInHierarchy(b));
        bodyRebuilds_.clear();
        // Only now are all bodies of this step in place for the constraints to refer to.
        linkJoints();
        // Drops triggers that were removed, disabled or left without a body, because the loop
        // below uses both own and body unchecked.
        std::erase_if(bodyTriggers_, [this](int c) { return !colliders_[c].own || colliders_[c].body < 0; });
        for (const int i : moved_) {
            Object& object = objects_[i];
            if (!object.alive || !object.moved) continue;
            object.moved = false;
            glm::vec3 p, s;
            glm::quat q;
            worldOf(static_cast<int>(i), p, q, s);
            // A kinematic body is moved through its motion state, which Bullet reads at the start
            // of the step and compares with the last pose to get a velocity. Dynamic bodies are
            // left to the solver, whatever the trace says.
            if (object.rigid && object.kinematic) object.motion->setWorldTransform(toBt(p, q));
            for (int c : object.colliders) {
                Collider& collider = colliders_[c];
                if (!collider.own) continue;
                // Triggers on bodies are left out here and placed below, after all kinematic poses
                // are written.
                if (collider.body < 0) {
                    collider.own->setWorldTransform(toBt(p + q * (s * collider.center), q));
                    // Needed by hand, since a sleeping object's box isn't refreshed by the step.
                    world_.updateSingleAabb(collider.own.get());
                }
            }
        }
        moved_.clear();
        // Triggers ride on their bodies.
        std::sort(bodyTriggers_.begin(), bodyTriggers_.end());
        bodyTriggers_.erase(std::unique(bodyTriggers_.begin(), bodyTriggers_.end()), bodyTriggers_.end());
        // Runs over every body trigger each step, not only moved objects, because the solver moves
        // dynamic bodies without any op in the trace.
        for (const int c : bodyTriggers_) {
            Collider& collider = colliders_[c];
            const Object& body = objects_[collider.body];
            if (!body.rigid) continue;
            btTransform bodyPose;
            // The new pose of a kinematic body is so far only in its motion state; the body itself
            // gets it during the step. Reading the body here would leave its triggers one step
            // behind.
            if (body.kinematic)
                body.motion->getWorldTransform(bodyPose);
            else
                bodyPose = body.rigid->getWorldTransform();
            collider.own->setWorldTransform(bodyPose * localPose(collider));
        }
    }

    int colliderOf(const btCollisionObject* object, int child) const {
        if (object->getUserIndex() >= 0) return object->getUserIndex();
        const Object& body = objects_[object->getUserIndex2()];
        if (body.parts.empty()) return -1;
        // With a single bare shape the child index says nothing. With a compound it is the
        // position in parts, because rebuildBody adds the children in that order; an index out of
        // range gives -1 and the contact is dropped.
        if (body.parts.size() == 1 && !body.compound) return body.parts[0];
        return child >= 0 && child < static_cast<int>(body.parts.size()) ? body.parts[child] : -1;
    }

    void contacts() {
        pairs_.clear();
        quiet_.clear();
        btDispatcher* dispatcher = world_.getDispatcher();
        for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
            // Two parties at rest (a sleeping body on the road): still touching, nothing to report.
            const bool resting = !manifold->getBody0()->isActive() && !manifold->getBody1()->isActive();
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                const int a = colliderOf(manifold->getBody0(), point.m_index0);
                const int b = colliderOf(manifold->getBody1(), point.m_index1);
                if (a < 0 || b < 0) continue;
                const bool trigger = colliders_[a].trigger || colliders_[b].trigger;
                // Bullet keeps points for shapes that are near but still apart. A trigger needs a
                // real touch, whereas solid shapes count up to 0.01 apart: a gap of 0.005 is a
                // contact for solids but not for a trigger.
                if (point.getDistance() > (trigger ? 0.0f : 0.01f)) continue;
                // Smaller id first, so the pair is the same whichever way round Bullet lists the
                // two objects.
                pairs_.push_back({std::min(a, b), std::max(a, b)});
                if (resting) quiet_.push_back(pairs_.back());
            }
        }
        // One pair can have several contact points, so repeats are removed. The merge below also
        // depends on this order.
        std::sort(pairs_.begin(), pairs_.end());
        pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
        std::sort(quiet_.begin(), quiet_.end());
        // enter and stay for this step's pairs, exit for last step's that are gone
        std::size_t i = 0, j = 0;
        // Walks two sorted lists side by side. With (1,2) and (3,4) last step and (3,4) and (5,6)
        // now, it counts 1 for the exit of (1,2), 1 for the stay of (3,4), and 2 for the enter and
        // stay of (5,6), 4 in all.
        while (i < pairs_.size() || j < last_.size()) {
            if (j == last_.size() || (i < pairs_.size() && pairs_[i] < last_[j])) {
                events_ += 2, ++i; // enter and stay
            } else if (i == pairs_.size() || last_[j] < pairs_[i]) {
                events_ += 1, ++j; // exit
            } else {
                if (!std::binary_search(quiet_.begin(), quiet_.end(), pairs_[i])) events_ += 1; // stay
                ++i, ++j;
            }
        }
        // This step's sorted pairs become last step's; the swapped buffer is cleared at the next
        // call and keeps its memory.
        last_.swap(pairs_);
    }

    /// Layers by group and mask; never two static objects, never two parts of one body (a body's trigger and
    /// its solid shape).
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // Both sides must accept each other's layer; one willing side is not enough.
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            if (o0->isStaticObject() && o1->isStaticObject()) return false;
            const int b0 = o0->getUserIndex2();
            const int b1 = o1->getUserIndex2();
            // Static colliders carry -1 and pass this test. A body and its triggers share the same
            // id, so they are kept from touching each other.
            return b0 < 0 || b0 != b1;
        }
    } filter_;
    // Members are built in the order declared, and world_ takes the addresses of the four before
    // it, so they must stay above it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<Collider> colliders_;
    std::vector<Object> objects_;
    std::vector<Joint> joints_;
    std::vector<std::pair<int, int>> pairs_, last_;
    std::vector<std::pair<int, int>> quiet_; ///< this step's pairs of two resting parties
    // apply and rebuild fill these, and refresh empties the first three each step. bodyTriggers_
    // stays filled, because triggers have to be placed again in every step.
    std::vector<int> moved_, rebuilds_, bodyRebuilds_, bodyTriggers_;
    long events_ = 0;
};

// ---- the benchmarks ------------------------------------------------------------------------------

long gPlainEvents = 0, gOurCallbacks = 0;

void BM_LevelPlainBullet(benchmark::State& state) {
    for (auto _ : state) {
        // Construction and teardown are kept off the clock, so the time covers only run().
        state.PauseTiming();
        auto replay = std::make_unique<PlainReplay>();
        state.ResumeTiming();
        gPlainEvents = replay->run();
        state.PauseTiming();
        replay.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(trace().steps.size());
    state.counters["events"] = static_cast<double>(gPlainEvents);
}

void BM_LevelOurLayer(benchmark::State& state) {
    for (auto _ : state) {
        gOurCallbacks = replayThroughOurLayer(&state);
        // The replay returns with the timer paused, so that its teardown isn't counted; it has to
        // run again before the next iteration.
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(trace().steps.size());
    state.counters["callbacks"] = static_cast<double>(gOurCallbacks);
}

BENCHMARK(BM_LevelPlainBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LevelOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    engine::Log::setTerminalEcho(false);
    // A first argument that doesn't begin with a dash is the trace path. It is shifted away before
    // benchmark::Initialize reads the options, and it is stored before anything calls trace().
    if (argc > 1 && argv[1][0] != '-') {
        gTracePath = argv[1];
        --argc, ++argv;
    }
    benchmark::Initialize(&argc, argv);
    {
        // One checking run of each: the same contact events, or the comparison means nothing.
        std::set<std::tuple<int, const void*, const void*, int>> events;
        Counter::events = &events;
        replayThroughOurLayer(nullptr);
        // Set back before the set goes out of scope, and so that the timed runs record nothing.
        Counter::events = nullptr;
        PlainReplay plain;
        // The set holds distinct events, so its size can be compared with the plain replay's
        // count, whereas Counter::heard would also include the second report of a pair. The
        // figures are only printed; a difference doesn't stop the run.
        std::printf("contact events: plain Bullet %ld, our physics layer %zu\n", plain.run(), events.size());
    }
    benchmark::RunSpecifiedBenchmarks();
    // The ratio from rounds that alternate the two, the fastest of each (CPU time of this thread): on a
    // busy machine the times of two benchmarks run one after the other are not comparable.
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    // Starts far above any real time, so the first round replaces both values.
    double plainBest = 1e9, oursBest = 1e9;
    for (int round = 0; round < 10; ++round) {
        double start = cpu();
        auto plain = std::make_unique<PlainReplay>();
        plain->run();
        // Read before the replay is freed, just as the other side stops its clock before its
        // teardown.
        plainBest = std::min(plainBest, cpu() - start);
        plain.reset();
        start = cpu();
        replayThroughOurLayer(nullptr, &start, &oursBest, cpu);
    }
    const double steps = static_cast<double>(trace().steps.size());
    std::printf("\n%zu steps of %s, the fastest of 10 alternating rounds:\n", trace().steps.size(),
                gTracePath.c_str());
    // Seconds for the whole trace become microseconds per step: 0.5 s over 1000 steps prints 500.
    std::printf("plain Bullet      %8.1f us a step\n", plainBest * 1e6 / steps);
    std::printf("our physics layer %8.1f us a step\n", oursBest * 1e6 / steps);
    std::printf("ratio             %8.2fx (goal: at most 1.2x)\n", oursBest / plainBest);
    benchmark::Shutdown();
}
