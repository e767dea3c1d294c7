#include "engine/physics/components/PhysicsSystem.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsError.h"
#include "engine/physics/components/Collider.h"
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

template <class T> T* fromKey(std::uint64_t key) {
    Entity* e =
        HandleTable::resolve(Handle{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)});
    return e ? dynamic_cast<T*>(e) : nullptr;
}

physics::Pose worldPose(const Transform& t) {
    return physics::Pose{t.position(), t.rotation()};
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
        c->registered_ = false, c->id_ = {};
    for (Rigidbody* b : bodies_)
        b->registered_ = false, b->id_ = {};
    if (current_ == this) current_ = nullptr;
}

PhysicsSystem* PhysicsSystem::current() {
    return current_;
}

// ---- registration -------------------------------------------------------------------------------

void PhysicsSystem::add(Collider& c) {
    if (!c.registered_) {
        c.registered_ = true;
        colliders_.push_back(&c);
    }
    syncEnabled(c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.id_.valid() && world_->isAlive(c.id_)) world_->removeCollider(c.id_);
    c.id_ = {};
    if (c.registered_) std::erase(colliders_, &c);
    c.registered_ = false;
}

void PhysicsSystem::add(Rigidbody& b) {
    if (!b.registered_) {
        b.registered_ = true;
        bodies_.push_back(&b);
    }
}

void PhysicsSystem::remove(Rigidbody& b) {
    if (b.id_.valid() && world_->isAlive(b.id_)) world_->removeBody(b.id_);
    b.id_ = {};
    if (b.registered_) std::erase(bodies_, &b);
    b.registered_ = false;
}

void PhysicsSystem::syncEnabled(Collider& c) {
    if (c.id_.valid() && world_->isAlive(c.id_)) world_->setEnabled(c.id_, c.isActiveAndEnabled());
}

Collider* PhysicsSystem::colliderOf(physics::ColliderId id) const {
    if (!id.valid() || !world_->isAlive(id)) return nullptr;
    return fromKey<Collider>(world_->userData(id));
}

physics::BodyId PhysicsSystem::ensureBody(Rigidbody& b) {
    if (b.isDestroyed() || !b.gameObject().activeInHierarchy()) return {};
    if (!b.registered_) add(b);
    if (!b.id_.valid() || !world_->isAlive(b.id_)) {
        physics::BodyDesc d;
        d.kind = b.isKinematic ? physics::BodyKind::Kinematic : physics::BodyKind::Dynamic;
        d.pose = worldPose(b.transform());
        d.mass = b.mass > 0 ? b.mass : 1.0f;
        d.useGravity = b.useGravity;
        d.linearDamping = std::clamp(b.drag, 0.0f, 1.0f);
        d.angularDamping = std::clamp(b.angularDrag, 0.0f, 1.0f);
        d.userData = keyOf(b);
        b.id_ = world_->createBody(d);
        if (b.hasPendingVelocity_) {
            world_->setLinearVelocity(b.id_, b.pendingVelocity_);
            b.hasPendingVelocity_ = false;
        }
    }
    return b.id_;
}

// ---- stepping -----------------------------------------------------------------------------------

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
    if (!b.gameObject().activeInHierarchy()) return;
    try {
        physics::BodyId id = ensureBody(b);
        if (!id.valid()) return;
        bool kinematic = world_->isKinematic(id);
        if (kinematic != b.isKinematic) world_->setKinematic(id, b.isKinematic);
        physics::Pose p = worldPose(b.transform());
        if (b.isKinematic)
            world_->setPose(id, p);
        else if (!(world_->pose(id) == p))
            world_->teleport(id, p); // moved by game code since the last step
    } catch (const physics::PhysicsError& e) {
        reportOnce(b, "Rigidbody", e.what());
    }
}

void PhysicsSystem::syncCollider(Collider& c) {
    if (c.isDestroyed()) {
        remove(c);
        return;
    }
    bool active = c.isActiveAndEnabled();
    if (!c.id_.valid() && !active) return;
    const Transform& t = c.transform();
    glm::vec3 scale = glm::abs(t.lossyScale());
    physics::Pose colliderWorld{t.transformPoint(c.center), t.rotation()};
    Rigidbody* rb = c.attachedRigidbody();
    try {
        physics::BodyId body = rb ? ensureBody(*rb) : physics::BodyId{};
        physics::Pose pose = colliderWorld;
        if (body.valid()) {
            physics::Pose bp = worldPose(rb->transform());
            glm::quat inv = glm::inverse(bp.rotation);
            pose.position = inv * (colliderWorld.position - bp.position);
            pose.rotation = glm::normalize(inv * colliderWorld.rotation);
        }
        if (!c.id_.valid() || !world_->isAlive(c.id_)) {
            physics::ColliderDesc d;
            d.shape = c.shape();
            d.body = body;
            d.pose = pose;
            d.scale = glm::max(scale, glm::vec3(1e-4f));
            d.isTrigger = c.isTrigger;
            d.enabled = active;
            d.layer = c.gameObject().layer();
            d.userData = keyOf(c);
            c.id_ = world_->createCollider(d);
            return;
        }
        physics::ColliderId id = c.id_;
        if (world_->isEnabled(id) != active) world_->setEnabled(id, active);
        if (!active) return;
        if (!(world_->body(id) == body))
            world_->setBody(id, body, pose);
        else if (!(world_->colliderPose(id) == pose))
            world_->setColliderPose(id, pose);
        glm::vec3 s = glm::max(scale, glm::vec3(1e-4f));
        if (world_->scale(id) != s) world_->setScale(id, s);
        if (world_->isTrigger(id) != c.isTrigger) world_->setTrigger(id, c.isTrigger);
        if (world_->layer(id) != c.gameObject().layer()) world_->setLayer(id, c.gameObject().layer());
    } catch (const physics::PhysicsError& e) {
        reportOnce(c, "Collider", e.what());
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
}

void PhysicsSystem::writeBack() {
    for (Rigidbody* b : bodies_) {
        if (b->isDestroyed() || b->isKinematic || !b->id_.valid() || !world_->isAlive(b->id_)) continue;
        if (!b->gameObject().activeInHierarchy()) continue;
        physics::Pose p = world_->pose(b->id_);
        b->transform().setPosition(p.position);
        b->transform().setRotation(p.rotation);
        // Keep the stored pose exactly what the world reports, so sync() does not see a move.
        world_->teleport(b->id_, worldPose(b->transform()));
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

namespace {

/// The objects whose components hear a collider's contacts: its own, then an ancestor body's.
std::vector<SceneObject*> listeners(Collider& c) {
    std::vector<SceneObject*> out{&c.gameObject()};
    if (!c.gameObject().getComponent<Rigidbody>())
        if (Rigidbody* rb = c.attachedRigidbody()) out.push_back(&rb->gameObject());
    return out;
}

Collision makeCollision(const physics::ContactEvent& e, Collider& other, bool mirrored) {
    Collision col;
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.rigidbody = other.attachedRigidbody();
    col.relativeVelocity = mirrored ? -e.relativeVelocity : e.relativeVelocity;
    for (const auto& p : e.contacts()) {
        col.impulse += p.impulse;
        col.contacts.push_back({p.point, mirrored ? -p.normal : p.normal, p.separation});
    }
    return col;
}

} // namespace

void PhysicsSystem::dispatch(const std::vector<physics::ContactEvent>& events) {
    using K = physics::ContactKind;
    for (const auto& e : events) {
        for (int side = 0; side < 2; ++side) {
            std::uint64_t selfKey = side == 0 ? e.userDataA : e.userDataB;
            std::uint64_t otherKey = side == 0 ? e.userDataB : e.userDataA;
            physics::ColliderId selfId = side == 0 ? e.a : e.b, otherId = side == 0 ? e.b : e.a;
            bool exit = e.kind == K::TriggerExit || e.kind == K::CollisionExit;
            Collider* self = fromKey<Collider>(selfKey);
            Collider* other = fromKey<Collider>(otherKey);
            if (!self || !other) continue; // a party was removed
            if (!exit && (!world_->receivesEvents(selfId) || !world_->receivesEvents(otherId))) continue;
            Collision col;
            if (!isTriggerKind(e.kind)) col = makeCollision(e, *other, side == 1);
            for (SceneObject* o : listeners(*self)) {
                for (std::size_t k = 0; k < o->components().size(); ++k) {
                    Component* comp = o->components()[k].get();
                    if (comp->isDestroyed() || !comp->isActiveAndEnabled()) continue;
                    // Stop as soon as a party is removed or disabled by a callback.
                    if (!fromKey<Collider>(selfKey) || !fromKey<Collider>(otherKey)) break;
                    if (!exit && (!other->isActiveAndEnabled() || !self->isActiveAndEnabled())) break;
                    switch (e.kind) {
                    case K::TriggerEnter:
                        World::guard(*comp, "onTriggerEnter", [&] { comp->onTriggerEnter(*other); });
                        break;
                    case K::TriggerStay:
                        World::guard(*comp, "onTriggerStay", [&] { comp->onTriggerStay(*other); });
                        break;
                    case K::TriggerExit:
                        World::guard(*comp, "onTriggerExit", [&] { comp->onTriggerExit(*other); });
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
                }
            }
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
    if (auto* s = PhysicsSystem::current()) s->add(*this);
}
void Collider::onDisable() {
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
    if (auto* s = PhysicsSystem::current()) s->add(*this);
}
void Rigidbody::onDisable() {}
void Rigidbody::onDestroy() {
    if (auto* s = PhysicsSystem::current()) s->remove(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (auto* s = PhysicsSystem::current()) {
        physics::BodyId id = s->ensureBody(*this);
        if (id.valid()) s->world().setKinematic(id, kinematic);
    }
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
    ClassBuilder<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag);
}

} // namespace engine
