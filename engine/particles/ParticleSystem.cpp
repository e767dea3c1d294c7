#include "engine/particles/ParticleSystem.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

void ParticleBurst::describe(Fields<ParticleBurst>& f) {
    f.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}
void ParticleEmission::describe(Fields<ParticleEmission>& f) {
    f.field("rateOverTime", &ParticleEmission::rateOverTime)
        .field("rateOverDistance", &ParticleEmission::rateOverDistance)
        .field("bursts", &ParticleEmission::bursts);
}
void ParticleShape::describe(Fields<ParticleShape>& f) {
    f.field("type", &ParticleShape::type)
        .field("boxSize", &ParticleShape::boxSize)
        .field("radius", &ParticleShape::radius)
        .field("angle", &ParticleShape::angle);
}

void ParticleSystem::awake() {
    capacity_ = static_cast<std::size_t>(std::max(0, maxParticles));
    particles_.reserve(capacity_);
    quads_.reserve(capacity_);
    bursts_ = emission.bursts;
    std::stable_sort(bursts_.begin(), bursts_.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    rng_ = randomSeed ? randomSeed : 1;
    lastPosition_ = transform().position();
    created_ = true;
    if (playOnAwake) Play();
}

float ParticleSystem::random01() {
    // xorshift32: the system's own sequence, so effects never shift the game's random draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    rateDebt_ = distanceDebt_ = 0;
    nextBurst_ = 0;
    lastPosition_ = transform().position();
    emitDue(-1.0f, 0.0f); // bursts at time 0 go off at once
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        emitOne();
}

void ParticleSystem::emitOne() {
    if (particles_.size() >= capacity_) return;
    glm::vec3 pos(0.0f), dir(0, 1, 0);
    auto randomDirection = [this] {
        float z = random01() * 2.0f - 1.0f, a = random01() * 6.2831853f;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(a), z, r * std::sin(a));
    };
    switch (shape.type) {
    case ParticleShapeType::Point:
        dir = randomDirection();
        break;
    case ParticleShapeType::Box:
        pos = (glm::vec3(random01(), random01(), random01()) - 0.5f) * shape.boxSize;
        break;
    case ParticleShapeType::Sphere:
        dir = randomDirection();
        pos = dir * shape.radius * std::cbrt(random01());
        break;
    case ParticleShapeType::Cone: {
        float a = random01() * 6.2831853f, r = shape.radius * std::sqrt(random01());
        pos = {r * std::cos(a), 0, r * std::sin(a)};
        float tilt = glm::radians(shape.angle) * std::sqrt(random01()), yaw = random01() * 6.2831853f;
        dir = {std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw)};
        break;
    }
    }
    Particle p;
    p.velocity = dir * randomIn(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = glm::vec3(t.localToWorld() * glm::vec4(pos, 1.0f));
        p.velocity = t.rotation() * p.velocity;
    } else {
        p.position = pos;
    }
    p.color = glm::mix(startColorMin, startColorMax, random01());
    p.size = randomIn(startSize);
    p.age = 0;
    p.lifetime = std::max(1e-4f, randomIn(startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::emitDue(float from, float to) {
    while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= to) {
        if (bursts_[nextBurst_].time > from || from < 0) Emit(bursts_[nextBurst_].count);
        ++nextBurst_;
    }
}

void ParticleSystem::update() {
    const float dt = Time::deltaTime();
    const glm::vec3 here = transform().position();
    if (emitting_ && dt > 0) {
        rateDebt_ += std::max(0.0f, emission.rateOverTime) * dt;
        distanceDebt_ += std::max(0.0f, emission.rateOverDistance) * glm::length(here - lastPosition_);
        while (rateDebt_ >= 1.0f) {
            rateDebt_ -= 1.0f;
            emitOne();
        }
        while (distanceDebt_ >= 1.0f) {
            distanceDebt_ -= 1.0f;
            emitOne();
        }
        float before = cycleTime_;
        cycleTime_ += dt;
        emitDue(before, std::min(cycleTime_, duration));
        if (cycleTime_ >= duration) {
            if (looping && duration > 0) {
                cycleTime_ = std::fmod(cycleTime_, duration);
                nextBurst_ = 0;
                emitDue(-1.0f, cycleTime_);
            } else {
                emitting_ = false;
            }
        }
    }
    lastPosition_ = here;

    glm::vec3 fall(0, -gravity * dt, 0);
    if (simulationSpace == SimulationSpace::Local) fall = glm::inverse(transform().rotation()) * fall;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back(); // swap-remove: order does not matter, nothing is allocated
            particles_.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::draw(Renderer& renderer, const Camera&) {
    quads_.clear();
    if (particles_.empty()) return;
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorld() : glm::mat4(1.0f);
    const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        ParticleQuad q;
        q.position = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        q.size = p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        q.color = p.color * glm::mix(glm::vec4(1.0f), colorOverLifetime, t) * tint;
        quads_.push_back(q);
    }
    TextureHandle texture;
    if (material && !material->texture.empty())
        if (RenderSystem* rs = RenderSystem::current()) texture = rs->texture(material->texture);
    renderer.drawParticles(quads_.data(), quads_.size(), blend, texture);
}

void registerParticleClasses() {
    ClassBuilder<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColorMin", &ParticleSystem::startColorMin)
        .field("startColorMax", &ParticleSystem::startColorMax)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("gravity", &ParticleSystem::gravity)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("emission", &ParticleSystem::emission)
        .field("shape", &ParticleSystem::shape)
        .field("material", &ParticleSystem::material)
        .field("blend", &ParticleSystem::blend);
}

} // namespace engine
