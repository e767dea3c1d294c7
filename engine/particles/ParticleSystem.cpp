/*
 * Runs a fixed pool of particle objects that are reused rather than created per emission. awake()
 * builds the pool; update() turns elapsed time into calls of emit(), each waking at most one idle
 * slot, and then ages and moves the live ones. A slot whose object has gone is skipped from then
 * on, which leaves the pool smaller.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"

#include <cmath>

namespace engine {

void ParticleSystem::awake() {
    World& w = gameObject().world();
    // A negative maxParticles would turn into a huge size in the cast, so it is clamped to an
    // empty pool first.
    particles_.resize(static_cast<std::size_t>(std::max(0, maxParticles)));
    for (auto& p : particles_) {
        // Particles live in world space: they are roots, removed with the emitter.
        SceneObject& o = w.createObject(gameObject().name() + " particle");
        o.setActive(false);
        o.addComponent<MeshFilter>().mesh = mesh;
        auto& r = o.addComponent<MeshRenderer>();
        r.material = material;
        if (!material) r.setColor(color);
        p.object = &o;
    }
    if (playOnAwake) Play();
}

void ParticleSystem::onDestroy() {
    for (auto& p : particles_)
        if (SceneObject* o = p.object.get()) gameObject().world().destroy(*o);
}

void ParticleSystem::Play() {
    playing_ = true;
}
void ParticleSystem::Stop() {
    playing_ = false;
    // Drop the pending fraction so that the next Play() starts counting from nothing.
    emitDebt_ = 0;
}

// Before awake() the pool is empty: only the field changes, and awake() hands it to the particles.
void ParticleSystem::setMaterial(const MaterialRef& m) {
    material = m;
    for (auto& p : particles_)
        if (SceneObject* o = p.object.get())
            if (auto* r = o->getComponent<MeshRenderer>()) r->setMaterial(m);
}

int ParticleSystem::aliveCount() const {
    int n = 0;
    for (const auto& p : particles_)
        n += p.alive;
    return n;
}

void ParticleSystem::emit() {
    for (auto& p : particles_) {
        if (p.alive || !p.object) continue;
        SceneObject& o = *p.object;
        o.transform().setPosition(transform().position());
        o.transform().setLocalScale(glm::vec3(startSize));
        float yaw = Random::range(0.0f, 360.0f);
        float tilt = Random::range(0.0f, spread);
        // Applied right to left: the tilt leans the up axis, the yaw swings it around the cone,
        // then the emitter's rotation turns the result.
        glm::quat q = transform().rotation() * glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(tilt), glm::vec3(1, 0, 0));
        p.velocity = q * glm::vec3(0, 1, 0) * startSpeed * Random::range(0.6f, 1.0f);
        p.age = 0;
        p.life = lifetime * Random::range(0.7f, 1.0f);
        p.alive = true;
        o.setActive(true);
        return;
    }
}

void ParticleSystem::update() {
    float dt = Time::deltaTime();
    if (playing_ && emissionRate > 0) {
        // Fractions carry over between frames: at 30 per second a 0.05 s frame adds 1.5, so one
        // particle is emitted and 0.5 stays.
        emitDebt_ += emissionRate * dt;
        while (emitDebt_ >= 1.0f) {
            emitDebt_ -= 1.0f;
            emit();
        }
    }
    for (auto& p : particles_) {
        if (!p.alive) continue;
        SceneObject* o = p.object.get();
        if (!o) {
            p.alive = false;
            continue;
        }
        p.age += dt;
        // Testing this before the shrink below keeps its factor above 0 and means a lifetime of 0
        // never reaches the division.
        if (p.age >= p.life) {
            p.alive = false;
            o->setActive(false);
            continue;
        }
        p.velocity.y -= gravity * dt;
        o->transform().setPosition(o->transform().position() + p.velocity * dt);
        o->transform().setLocalScale(glm::vec3(startSize * (1.0f - p.age / p.life)));
    }
}

void registerParticleClasses() {
    // Only settings are registered; the pool, the debt and the playing flag are run-time state.
    ClassBuilder<ParticleSystem>("ParticleSystem")
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("spread", &ParticleSystem::spread)
        .field("startSize", &ParticleSystem::startSize)
        .field("gravity", &ParticleSystem::gravity)
        .field("color", &ParticleSystem::color)
        .field("material", &ParticleSystem::material)
        .field("mesh", &ParticleSystem::mesh);
}

} // namespace engine
