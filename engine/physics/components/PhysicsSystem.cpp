#include "engine/physics/components/PhysicsSystem.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsError.h"
#include "engine/physics/components/CharacterJoint.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/Joint.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/scene/Assets.h"

#include <algorithm>
#include <filesystem>

namespace engine {

PhysicsSystem* PhysicsSystem::current_ = nullptr;

namespace {

std::uint64_t keyOf(const Entity& e) {
    Handle h = e.handle();
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

/// The live entity of a key made by keyOf. The glue only stores keys of colliders and bodies, and a
/// handle never resolves to an entity that reused its slot, so the type is known.
template <class T> T* fromKey(std::uint64_t key) {
    Entity* e =
        HandleTable::resolve(Handle{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)});
    return static_cast<T*>(e);
}

physics::Pose worldPose(const Transform& t) {
    return physics::Pose{t.position(), t.rotation()};
}

/// A body's world pose from its parent's matrix and rotation, without working out its own world matrix
/// (Transform's arithmetic, so the same numbers as position() and rotation()).
physics::Pose bodyPose(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return physics::Pose{t.localPosition(), t.localRotation()};
    return physics::Pose{glm::vec3(parent->localToWorld() * glm::vec4(t.localPosition(), 1.0f)),
                         glm::normalize(parent->rotation() * t.localRotation())};
}

/// The largest change stamp up the parent chain: it changes whenever the world pose or scale may have.
std::uint64_t chainStamp(const Transform& t) {
    return t.chainStamp();
}

/// The largest parent stamp up the chain: it changes whenever an ancestor is added, removed or replaced.
std::uint64_t chainParentStamp(const Transform& t) {
    return t.chainParentStamp();
}

/// A collider's pose relative to its body, from the local poses between them (no world round trip, so
/// a collider that does not move relative to its body keeps exactly the same pose).
physics::Pose poseInBody(const Transform& collider, const glm::vec3& center, const Transform& body) {
    glm::vec3 position = center;
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = &collider; t && t != &body; t = t->parent()) {
        position = t->localPosition() + t->localRotation() * (t->localScale() * position);
        rotation = t->localRotation() * rotation;
    }
    if (&collider != &body) rotation = glm::normalize(rotation);
    return physics::Pose{body.lossyScale() * position, rotation};
}

physics::LayerSettings loadLayers() {
    // Read through the assets folder like every other asset: the same inside-assets check, the
    // same JSON limits, messages that name the file.
    try {
        auto file = Assets::resolve("resources/Layers", ".json");
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)) || ec) return {};
        return physics::LayerSettings::parse(Assets::readText(file), Assets::displayName(file));
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "; the layers keep their defaults");
        return {};
    }
}

void publishLayerNames(const physics::LayerSettings& layers) {
    std::array<std::string, 32> names;
    for (int i = 0; i < 32; ++i)
        names[i] = layers.layerToName(i);
    Layers::setNames(names);
}

} // namespace

PhysicsSystem::PhysicsSystem() : PhysicsSystem(loadLayers()) {}

PhysicsSystem::PhysicsSystem(const physics::LayerSettings& layers)
    : world_(std::make_unique<physics::PhysicsWorld>(layers)) {
    publishLayerNames(layers);
    current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
    for (Collider* c : colliders_)
        c->registered_ = false, c->id_ = {}, c->stamp_ = 0;
    for (Rigidbody* b : bodies_)
        b->registered_ = false, b->id_ = {}, b->stamp_ = 0;
    for (Joint* j : joints_)
        j->registered_ = false, j->id_ = {}, j->attachment_ = 0;
    if (current_ == this) current_ = nullptr;
}

PhysicsSystem* PhysicsSystem::current() {
    return current_;
}

// ---- registration -------------------------------------------------------------------------------

void PhysicsSystem::add(Collider& c) {
    if (!c.registered_) {
        c.registered_ = true;
        c.stamp_ = 0;
        colliders_.push_back(&c);
    }
    syncEnabled(c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.id_.valid() && world_->isAlive(c.id_)) world_->removeCollider(c.id_);
    c.id_ = {};
    c.stamp_ = 0;
    if (c.registered_) std::erase(colliders_, &c);
    c.registered_ = false;
}

void PhysicsSystem::add(Rigidbody& b) {
    ++attachment_;
    if (!b.registered_) {
        b.registered_ = true;
        b.stamp_ = 0;
        bodies_.push_back(&b);
    }
}

void PhysicsSystem::remove(Rigidbody& b) {
    ++attachment_;
    if (b.id_.valid() && world_->isAlive(b.id_)) world_->removeBody(b.id_);
    b.id_ = {};
    b.stamp_ = 0;
    b.hasPath_ = false;
    if (b.registered_) std::erase(bodies_, &b);
    b.registered_ = false;
}

void PhysicsSystem::add(Joint& j) {
    if (!j.registered_) {
        j.registered_ = true;
        joints_.push_back(&j);
    }
    j.attachment_ = 0;
}

void PhysicsSystem::remove(Joint& j) {
    dropJoint(j);
    if (j.registered_) std::erase(joints_, &j);
    j.registered_ = false;
}

void PhysicsSystem::dropJoint(Joint& j) {
    if (j.id_.valid() && world_->isAlive(j.id_)) world_->removeJoint(j.id_);
    j.id_ = {};
    j.madeFor_ = j.madeConnected_ = nullptr;
    j.attachment_ = 0;
}

void PhysicsSystem::syncEnabled(Collider& c) {
    const bool active = c.active_ && !c.isDestroyed();
    if (c.id_.valid() && world_->isAlive(c.id_) && active != c.enabledSent_) {
        world_->setEnabled(c.id_, active);
        c.enabledSent_ = active;
    }
}

Collider* PhysicsSystem::colliderOf(physics::ColliderId id) const {
    if (!id.valid() || !world_->isAlive(id)) return nullptr;
    return fromKey<Collider>(world_->userData(id));
}

physics::BodyId PhysicsSystem::ensureBody(Rigidbody& b) {
    if (b.isDestroyed() || !b.gameObject().activeInHierarchy()) return {};
    if (!b.registered_) add(b);
    if (!b.id_.valid() || !world_->isAlive(b.id_)) {
        ++attachment_;
        physics::BodyDesc d;
        d.kind = b.isKinematic ? physics::BodyKind::Kinematic : physics::BodyKind::Dynamic;
        d.pose = worldPose(b.transform());
        d.mass = b.mass > 0 ? b.mass : 1.0f;
        d.useGravity = b.useGravity;
        d.linearDamping = std::clamp(b.drag, 0.0f, 1.0f);
        d.angularDamping = std::clamp(b.angularDrag, 0.0f, 1.0f);
        d.userData = keyOf(b);
        b.id_ = world_->createBody(d);
        if (b.sleepSpeed != 0.8f || b.sleepTime != 2.0f)
            world_->setSleepRule(b.id_, b.sleepSpeed, b.sleepTime);
        if (b.solverIterations != 0) world_->setSolverIterations(b.id_, b.solverIterations);
        b.kinematicSent_ = b.isKinematic;
        b.stamp_ = chainStamp(b.transform());
        b.sentPose_ = b.nowPose_ = d.pose;
        b.hasPath_ = false;
        if (b.hasPendingVelocity_) {
            world_->setLinearVelocity(b.id_, b.pendingVelocity_);
            b.hasPendingVelocity_ = false;
        }
    }
    return b.id_;
}

// ---- stepping -----------------------------------------------------------------------------------

// A kinematic body moved by frame code (frame ticks, routines, tweens) would otherwise make its whole
// move of the frame in the frame's first physics step and stand still in the others: at the frame-time
// cap of 0.1 s a runner at 8 m/s would jump 0.8 m and could step over a piece. So each kinematic body
// that moved since the last frame travels from where the world has it to its transform's pose evenly
// over this frame's steps; a move made inside the steps (physics ticks, contact callbacks) is added on
// top at once.
void PhysicsSystem::frameStart() {
    for (Rigidbody* b : bodies_) {
        if (b->isDestroyed() || !b->active_ || !b->id_.valid() || !b->kinematicSent_) continue;
        const std::uint64_t stamp = chainStamp(b->transform());
        if (stamp == b->stamp_) continue;
        b->stamp_ = stamp;
        b->nowPose_ = bodyPose(b->transform());
        b->pathAt_ = b->sentPose_;
        b->pathTo_ = b->nowPose_;
        b->hasPath_ = true;
    }
}

void PhysicsSystem::reportOnce(const Component& c, const char* kind, const std::string& what) {
    // A pose the physics world refuses (infinite, too far) is refused again every step; the first
    // report names the object, later ones would only flood the log.
    if (reported_.insert({keyOf(c), what}).second)
        Log::error(fmt::format("{} of \"{}\": {}; it stays out of the physics world until that changes", kind,
                               c.gameObject().name(), what));
}

void PhysicsSystem::syncBody(Rigidbody& b) {
    if (b.isDestroyed()) {
        remove(b);
        return;
    }
    if (!b.active_) return;
    try {
        physics::BodyId id = b.id_.valid() ? b.id_ : ensureBody(b);
        if (!id.valid()) return;
        const Transform& t = b.transform();
        const std::uint64_t stamp = chainStamp(t);
        if (b.kinematicSent_ != b.isKinematic) {
            world_->setKinematic(id, b.isKinematic);
            b.kinematicSent_ = b.isKinematic;
            b.sentPose_ = world_->pose(id);
            b.hasPath_ = false;
            b.stamp_ = 0; // moves to its transform's pose below
        }
        const bool moved = stamp != b.stamp_;
        b.stamp_ = stamp;
        if (!b.isKinematic) {
            if (!moved) return;
            const physics::Pose p = worldPose(t);
            if (!(world_->pose(id) == p)) world_->teleport(id, p); // moved by game code since the last step
            return;
        }
        if (!moved && !b.hasPath_) return;
        if (moved) b.nowPose_ = bodyPose(t);
        physics::Pose target = b.nowPose_;
        if (b.hasPath_) {
            const int left = World::current().physicsStepsLeft();
            if (left > 0) {
                const float share = 1.0f / static_cast<float>(left + 1);
                b.pathAt_.position = glm::mix(b.pathAt_.position, b.pathTo_.position, share);
                b.pathAt_.rotation =
                    glm::normalize(glm::slerp(b.pathAt_.rotation, b.pathTo_.rotation, share));
                target.position = b.pathAt_.position + (b.nowPose_.position - b.pathTo_.position);
                target.rotation = glm::normalize(b.nowPose_.rotation * glm::inverse(b.pathTo_.rotation) *
                                                 b.pathAt_.rotation);
            } else {
                b.hasPath_ = false;
            }
        }
        if (!(target == b.sentPose_)) {
            world_->setPose(id, target);
            b.sentPose_ = target;
        }
    } catch (const physics::PhysicsError& e) {
        reportOnce(b, "Rigidbody", e.what());
    }
}

void PhysicsSystem::syncCollider(Collider& c) {
    if (c.isDestroyed()) {
        remove(c);
        return;
    }
    const bool active = c.active_;
    if (!c.id_.valid() && !active) return;
    try {
        if (c.id_.valid() && active != c.enabledSent_) {
            world_->setEnabled(c.id_, active);
            c.enabledSent_ = active;
        }
        if (!active) {
            c.stamp_ = 0; // everything is compared again when it comes back
            return;
        }
        const Transform& t = c.transform();
        const std::uint64_t stamp = chainStamp(t);
        const physics::Shape shape = c.shape();
        const int layer = c.gameObject().layer();
        const bool changed =
            stamp != c.stamp_ || c.attachment_ != attachment_ || c.center != c.center_ || !c.id_.valid();
        // On its body's own object, a collider that only moved with it (no new parent, no new scale up the
        // chain) keeps its pose in the body and its scale.
        if (changed && c.id_.valid() && c.attachment_ == attachment_ && c.center == c.center_ && c.body_ &&
            !c.bodyObject_ && chainParentStamp(t) == c.chain_ && t.chainScaleStamp() == c.scaleChain_) {
            c.stamp_ = stamp;
        } else if (changed) {
            c.stamp_ = stamp;
            c.scaleChain_ = t.chainScaleStamp();
            c.center_ = c.center;
            const std::uint64_t chain = chainParentStamp(t);
            if (c.attachment_ != attachment_ || c.chain_ != chain) {
                c.attachment_ = attachment_;
                c.chain_ = chain;
                c.body_ = c.attachedRigidbody();
                c.bodyObject_ =
                    c.body_ && &c.body_->gameObject() != &c.gameObject() ? &c.body_->gameObject() : nullptr;
                c.bodyId_ = c.body_ ? ensureBody(*c.body_) : physics::BodyId{};
            }
            const physics::BodyId body = c.bodyId_;
            const glm::vec3 scale = glm::max(glm::abs(t.lossyScale()), glm::vec3(1e-4f));
            const physics::Pose pose = body.valid() ? poseInBody(t, c.center, c.body_->transform())
                                                    : physics::Pose{t.transformPoint(c.center), t.rotation()};
            if (!c.id_.valid()) {
                physics::ColliderDesc d;
                d.shape = shape;
                d.body = body;
                d.pose = pose;
                d.scale = scale;
                d.isTrigger = c.isTrigger;
                d.enabled = true;
                d.layer = layer;
                d.userData = keyOf(c);
                c.id_ = world_->createCollider(d);
                c.enabledSent_ = true;
                c.pose_ = pose;
                c.scale_ = scale;
                c.shape_ = shape;
                c.trigger_ = c.isTrigger;
                c.layer_ = layer;
                c.stamp_ = stamp;
                return;
            }
            const physics::ColliderId id = c.id_;
            if (!(world_->body(id) == body)) {
                world_->setBody(id, body, pose);
                c.pose_ = pose;
            } else if (!(c.pose_ == pose)) {
                world_->setColliderPose(id, pose);
                c.pose_ = pose;
            }
            if (c.scale_ != scale) {
                world_->setScale(id, scale);
                c.scale_ = scale;
            }
        }
        const physics::ColliderId id = c.id_;
        if (!(c.shape_ == shape)) {
            world_->setShape(id, shape);
            c.shape_ = shape;
        }
        if (c.trigger_ != c.isTrigger) {
            world_->setTrigger(id, c.isTrigger);
            c.trigger_ = c.isTrigger;
        }
        if (c.layer_ != layer) {
            world_->setLayer(id, layer);
            c.layer_ = layer;
        }
    } catch (const physics::PhysicsError& e) {
        c.stamp_ = 0;
        reportOnce(c, "Collider", e.what());
    }
}

// A joint is looked at again only when a body came, went or was switched on or off (or its rest pose was
// taken again): a made joint that nothing touched costs one comparison per step.
void PhysicsSystem::syncJoint(Joint& j) {
    if (j.isDestroyed()) {
        remove(j);
        return;
    }
    if (!j.active_ || j.attachment_ == attachment_) return;
    j.attachment_ = attachment_;
    Rigidbody* own = j.getComponent<Rigidbody>();
    Rigidbody* connected = j.connectedBody.get();
    const bool wantsConnected = j.connectedBody.handle().index != 0;
    const bool ownReady = own && !own->isDestroyed();
    const bool connectedReady = !wantsConnected || (connected && !connected->isDestroyed());
    if (j.id_.valid() && world_->isAlive(j.id_) && j.madeFor_ == own && j.madeConnected_ == connected &&
        ownReady && connectedReady)
        return;
    dropJoint(j);
    j.attachment_ = attachment_;
    if (!own) {
        if (!j.reported_) {
            j.reported_ = true;
            Log::error(fmt::format("Joint of \"{}\": its object has no Rigidbody; it joins nothing",
                                   j.gameObject().name()));
        }
        return;
    }
    // A connected body that was set and is gone (or switched off) leaves the joint broken, not pinned to
    // the world.
    if (!ownReady || !connectedReady || own == connected) return;
    try {
        const physics::BodyId body = ensureBody(*own);
        const physics::BodyId other = connected ? ensureBody(*connected) : physics::BodyId{};
        if (!body.valid() || (connected && !other.valid())) return;
        if (!j.hasRest_ || j.restConnected_ != connected) {
            j.captureRestPose();
            j.attachment_ = attachment_;
        }
        physics::JointDesc d;
        j.describe(d);
        d.body = body;
        d.connectedBody = other;
        d.frame.position = j.transform().lossyScale() * j.anchor;
        d.frame.rotation = Joint::frameRotation(j.axis, j.secondaryAxis());
        // The frame as the connected body (or the world) sees it at rest.
        d.connectedFrame.position = j.rest_.position + j.rest_.rotation * d.frame.position;
        d.connectedFrame.rotation = glm::normalize(j.rest_.rotation * d.frame.rotation);
        d.collideConnected = j.enableCollision;
        j.id_ = world_->createJoint(d);
        j.madeFor_ = own;
        j.madeConnected_ = connected;
    } catch (const physics::PhysicsError& e) {
        reportOnce(j, "Joint", e.what());
    }
}

void PhysicsSystem::sync() {
    // A removed component leaves its list during its own sync; the next one moves into its place.
    for (std::size_t i = 0; i < bodies_.size();) {
        Rigidbody* b = bodies_[i];
        syncBody(*b);
        if (i < bodies_.size() && bodies_[i] == b) ++i;
    }
    for (std::size_t i = 0; i < colliders_.size();) {
        Collider* c = colliders_[i];
        syncCollider(*c);
        if (i < colliders_.size() && colliders_[i] == c) ++i;
    }
    for (std::size_t i = 0; i < joints_.size();) {
        Joint* j = joints_[i];
        syncJoint(*j);
        if (i < joints_.size() && joints_[i] == j) ++i;
    }
}

void PhysicsSystem::writeBack() {
    for (Rigidbody* b : bodies_) {
        if (b->isDestroyed() || b->isKinematic || !b->active_ || !b->id_.valid()) continue;
        if (world_->isSleeping(b->id_)) continue; // its pose did not change
        physics::Pose p = world_->pose(b->id_);
        b->transform().setPosition(p.position);
        b->transform().setRotation(p.rotation);
        // Keep the stored pose exactly what the transform reports (without waking the body).
        world_->adjustPose(b->id_, worldPose(b->transform()));
        b->stamp_ = chainStamp(b->transform());
    }
}

void PhysicsSystem::physicsStep(float dt) {
    sync();
    std::vector<physics::ContactEvent> events;
    try {
        events = world_->step(dt);
    } catch (const physics::PhysicsError& e) {
        Log::error(e.what());
        return;
    }
    writeBack();
    dispatch(events);
}

void PhysicsSystem::sceneUnloading() {}

// ---- contacts -----------------------------------------------------------------------------------

void PhysicsSystem::dispatch(const std::vector<physics::ContactEvent>& events) {
    for (const auto& e : events) {
        // Each party is resolved once per event; a component removed by a callback keeps its memory until
        // the end of the frame, so its removed flag is what later callbacks look at.
        Collider* a = fromKey<Collider>(e.userDataA);
        Collider* b = fromKey<Collider>(e.userDataB);
        const bool exit =
            e.kind == physics::ContactKind::TriggerExit || e.kind == physics::ContactKind::CollisionExit;
        if (exit) {
            // An exit reaches the party that lives; the other may be gone (then it is handed as null).
            if (a) deliver(e, *a, b, false);
            if (b) deliver(e, *b, a && !a->isDestroyed() ? a : nullptr, true);
            continue;
        }
        if (!a || !b) continue;
        if (!world_->receivesEvents(e.a) || !world_->receivesEvents(e.b)) continue;
        deliver(e, *a, b, false);
        if (!world_->receivesEvents(e.a) || !world_->receivesEvents(e.b)) continue;
        deliver(e, *b, a, true);
    }
}

void PhysicsSystem::deliver(const physics::ContactEvent& e, Collider& self, Collider* other, bool mirrored) {
    using K = physics::ContactKind;
    const bool exit = e.kind == K::TriggerExit || e.kind == K::CollisionExit;
    if (self.isDestroyed() || (other && other->isDestroyed() && !exit)) return;
    if (other && other->isDestroyed()) other = nullptr;
    if (!isTriggerKind(e.kind)) {
        Collision& col = collision_;
        col.collider = other;
        col.gameObject = other ? &other->gameObject() : nullptr;
        col.rigidbody = !other ? nullptr
                        : other->attachment_ == attachment_ && (!other->body_ || !other->body_->isDestroyed())
                            ? other->body_
                            : other->attachedRigidbody();
        col.relativeVelocity = mirrored ? -e.relativeVelocity : e.relativeVelocity;
        col.impulse = 0.0f;
        col.contacts.clear();
        for (const auto& p : e.contacts()) {
            col.impulse += p.impulse;
            col.contacts.push_back({p.point, mirrored ? -p.normal : p.normal, p.separation});
        }
    }
    // The collider's own object, then its body's object when the body sits on an ancestor.
    SceneObject* listeners[2] = {&self.gameObject(), nullptr};
    if (self.attachment_ == attachment_) {
        listeners[1] = self.bodyObject_;
    } else if (!self.gameObject().getComponent<Rigidbody>()) {
        if (Rigidbody* rb = self.attachedRigidbody()) listeners[1] = &rb->gameObject();
    }
    for (SceneObject* o : listeners) {
        if (!o) continue;
        // Whether the object is active is asked once, and again after each callback (which may switch it).
        bool objectActive = o->activeInHierarchy();
        for (std::size_t k = 0; k < o->components().size() && objectActive; ++k) {
            Component* comp = o->components()[k].get();
            if (comp->isDestroyed() || !comp->enabled() ||
                !(comp->overriddenHooks() & Component::kContactHooks))
                continue;
            // Stop as soon as a party is removed or disabled by a callback (the colliders' own flags follow
            // their enable and disable hooks, which run at once).
            if (self.isDestroyed()) return;
            if (other && other->isDestroyed()) {
                if (!exit) return;
                other = nullptr;
            }
            if (!exit && (!other->active_ || !self.active_)) return;
            const Collision& col = collision_;
            switch (e.kind) {
            case K::TriggerEnter:
                World::guard(*comp, "onTriggerEnter", [&] { comp->onTriggerEnter(*other); });
                break;
            case K::TriggerStay:
                World::guard(*comp, "onTriggerStay", [&] { comp->onTriggerStay(*other); });
                break;
            case K::TriggerExit:
                World::guard(*comp, "onTriggerExit", [&] { comp->onTriggerExit(other); });
                break;
            case K::CollisionEnter:
                World::guard(*comp, "onCollisionEnter", [&] { comp->onCollisionEnter(col); });
                break;
            case K::CollisionStay:
                World::guard(*comp, "onCollisionStay", [&] { comp->onCollisionStay(col); });
                break;
            case K::CollisionExit:
                World::guard(*comp, "onCollisionExit", [&] { comp->onCollisionExit(col); });
                break;
            }
            objectActive = o->activeInHierarchy();
        }
    }
}

// ---- components ---------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
    for (SceneObject* o = &gameObject(); o; o = o->parentObject())
        if (Rigidbody* rb = o->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

glm::vec3 Collider::worldCenter() const {
    return transform().transformPoint(center);
}

void Collider::onEnable() {
    active_ = true;
    if (auto* s = PhysicsSystem::current()) s->add(*this);
}
void Collider::onDisable() {
    active_ = false;
    if (auto* s = PhysicsSystem::current()) s->syncEnabled(*this);
}
void Collider::onDestroy() {
    if (auto* s = PhysicsSystem::current()) s->remove(*this);
}

physics::Shape BoxCollider::shape() const {
    return physics::BoxShape{glm::max(glm::abs(size) * 0.5f, glm::vec3(1e-4f))};
}
physics::Shape SphereCollider::shape() const {
    return physics::SphereShape{std::max(radius, 1e-4f)};
}
physics::Shape CapsuleCollider::shape() const {
    return physics::CapsuleShape{std::max(radius, 1e-4f), std::max(height, 1e-4f),
                                 direction == 0
                                     ? physics::CapsuleAxis::X
                                     : (direction == 2 ? physics::CapsuleAxis::Z : physics::CapsuleAxis::Y)};
}

void Rigidbody::onEnable() {
    active_ = true;
    if (auto* s = PhysicsSystem::current()) s->add(*this);
}
void Rigidbody::onDisable() {
    active_ = false;
    if (auto* s = PhysicsSystem::current()) s->bodyChanged();
}
void Rigidbody::onDestroy() {
    if (auto* s = PhysicsSystem::current()) s->remove(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (auto* s = PhysicsSystem::current()) {
        physics::BodyId id = s->ensureBody(*this);
        if (id.valid() && kinematicSent_ != kinematic) {
            s->world().setKinematic(id, kinematic);
            kinematicSent_ = kinematic;
            sentPose_ = s->world().pose(id);
            hasPath_ = false;
            stamp_ = 0; // the next step moves it to its transform's pose
        }
    }
}

void Rigidbody::setSleepRule(float speed, float seconds) {
    sleepSpeed = speed;
    sleepTime = seconds;
    if (auto* s = PhysicsSystem::current()) {
        physics::BodyId id = s->ensureBody(*this);
        if (id.valid()) s->world().setSleepRule(id, speed, seconds);
    }
}

void Rigidbody::setSolverIterations(int iterations) {
    solverIterations = iterations;
    if (auto* s = PhysicsSystem::current()) {
        physics::BodyId id = s->ensureBody(*this);
        if (id.valid()) s->world().setSolverIterations(id, iterations);
    }
}

bool Rigidbody::isSleeping() const {
    auto* s = PhysicsSystem::current();
    return s && id_.valid() && s->world().isAlive(id_) && s->world().isSleeping(id_);
}

glm::vec3 Rigidbody::velocity() const {
    auto* s = PhysicsSystem::current();
    if (!s || !id_.valid() || !s->world().isAlive(id_))
        return hasPendingVelocity_ ? pendingVelocity_ : glm::vec3(0);
    return s->world().linearVelocity(id_);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    auto* s = PhysicsSystem::current();
    if (!s || !id_.valid() || !s->world().isAlive(id_)) {
        pendingVelocity_ = v;
        hasPendingVelocity_ = true;
        return;
    }
    s->world().setLinearVelocity(id_, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto* s = PhysicsSystem::current();
    return s && id_.valid() && s->world().isAlive(id_) ? s->world().angularVelocity(id_) : glm::vec3(0);
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    if (auto* s = PhysicsSystem::current()) {
        physics::BodyId id = s->ensureBody(*this);
        if (id.valid()) s->world().setAngularVelocity(id, v);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    auto* s = PhysicsSystem::current();
    if (!s) return;
    physics::BodyId id = s->ensureBody(*this);
    if (!id.valid() || isKinematic) return;
    float m = s->world().mass(id);
    switch (mode) {
    case ForceMode::Force:
        s->world().addForce(id, force);
        break;
    case ForceMode::Acceleration:
        s->world().addForce(id, force * m);
        break;
    case ForceMode::Impulse:
        s->world().addImpulse(id, force);
        break;
    case ForceMode::VelocityChange:
        s->world().addImpulse(id, force * m);
        break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    auto* s = PhysicsSystem::current();
    if (!s) return;
    physics::BodyId id = s->ensureBody(*this);
    if (!id.valid() || isKinematic) return;
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        s->world().addImpulseTorque(id, torque);
    else
        s->world().addTorque(id, torque);
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, LayerMask mask, bool hitTriggers) {
    auto* s = PhysicsSystem::current();
    if (!s || glm::length(direction) < 1e-9f || !(maxDistance > 0)) return std::nullopt;
    auto hit = s->world().raycast(origin, direction, maxDistance, mask.value, hitTriggers);
    if (!hit) return std::nullopt;
    return RaycastHit{hit->point, hit->normal, hit->distance, s->colliderOf(hit->collider)};
}

void registerBodiesClasses() {
    ClassBuilder<Collider>("Collider", true)
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center);
    ClassBuilder<BoxCollider>("BoxCollider").base("Collider").field("size", &BoxCollider::size);
    ClassBuilder<SphereCollider>("SphereCollider").base("Collider").field("radius", &SphereCollider::radius);
    ClassBuilder<CapsuleCollider>("CapsuleCollider")
        .base("Collider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    ClassBuilder<Joint>("Joint", true)
        .field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision);
    ClassBuilder<CharacterJoint>("CharacterJoint")
        .base("Joint")
        .field("swingAxis", &CharacterJoint::swingAxis)
        .field("swing1Limit", &CharacterJoint::swing1Limit)
        .field("swing2Limit", &CharacterJoint::swing2Limit)
        .field("twistLimit", &CharacterJoint::twistLimit);
    ClassBuilder<HingeJoint>("HingeJoint")
        .base("Joint")
        .field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .field("maxAngle", &HingeJoint::maxAngle);
    ClassBuilder<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag);
}

} // namespace engine
