#pragma once
// A particle system: a fixed pool of particles emitted over time, over distance and in bursts from a
// point, box, sphere or cone, moved by their speed and gravity, sized and tinted over their lifetime,
// and drawn as camera-facing quads in one draw call per system. Nothing is allocated after creation.

#include "engine/core/Reflect.h"
#include "engine/render/ParticleQuad.h"
#include "engine/render/components/Drawable.h"
#include "engine/render/components/MaterialAsset.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// Where new particles start and which way they fly (in the emitter's own axes).
enum class ParticleShapeType : std::uint8_t {
    Point,  ///< from the emitter's origin, in every direction
    Box,    ///< from anywhere inside the box, along the emitter's up axis
    Sphere, ///< from anywhere inside the sphere, outwards
    Cone,   ///< from the base disc, within the cone's angle around the up axis
};

/// In which frame live particles move.
enum class SimulationSpace : std::uint8_t {
    Local, ///< with the emitter: they follow its moves and turns
    World, ///< left behind where they were emitted
};

/// A number of particles emitted at once at a time of each cycle.
struct ParticleBurst {
    float time = 0; ///< seconds after the start of the cycle
    int count = 10; ///< particles emitted at that time
    /// The fields as written in assets.
    static void describe(Fields<ParticleBurst>& f);
};

/// How many particles are emitted.
struct ParticleEmission {
    float rateOverTime = 10;    ///< per second while emitting
    float rateOverDistance = 0; ///< per metre the emitter moves while emitting
    std::vector<ParticleBurst> bursts;
    /// The fields as written in assets.
    static void describe(Fields<ParticleEmission>& f);
};

/// The emitter's shape.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    glm::vec3 boxSize{1.0f}; ///< box edge lengths
    float radius = 0.1f;     ///< sphere radius, cone base radius
    float angle = 25.0f;     ///< cone half-angle in degrees
    /// The fields as written in assets.
    static void describe(Fields<ParticleShape>& f);
};

class ParticleSystem : public Drawable {
  public:
    // cycle
    float duration = 1.0f;        ///< seconds of one emission cycle
    bool looping = true;          ///< start a new cycle at the end of each; else stop emitting
    bool playOnAwake = false;     ///< start playing when created
    int maxParticles = 100;       ///< capacity, fixed at creation
    std::uint32_t randomSeed = 1; ///< the system draws from its own generator, never the game's
    // each particle at birth (ranges: minimum, maximum)
    glm::vec2 startLifetime{1.0f, 1.0f}; ///< seconds
    glm::vec2 startSpeed{2.0f, 2.0f};    ///< metres per second
    glm::vec2 startSize{0.2f, 0.2f};     ///< quad edge in metres
    glm::vec4 startColorMin{1.0f};       ///< colours are drawn between the two
    glm::vec4 startColorMax{1.0f};
    // over the lifetime
    glm::vec2 sizeOverLifetime{1.0f, 1.0f}; ///< size multiplier at birth and at death
    glm::vec4 colorOverLifetime{1.0f};      ///< colour multiplier at death (1 at birth)
    float gravity = 0;                      ///< metres per second squared, down the world's Y
    SimulationSpace simulationSpace = SimulationSpace::World;
    ParticleEmission emission;
    ParticleShape shape;
    // drawing
    MaterialRef material; ///< its colour tints every particle; its texture replaces the soft disc
    ParticleBlend blend = ParticleBlend::Alpha;

    /// Start emitting (from the start of a cycle when not already emitting). Live particles stay.
    void Play();
    /// Stop emitting; the particles already emitted live out their lifetime.
    void Stop();
    /// Remove every live particle at once (emission goes on if it was on).
    void Clear();
    /// Emit this many particles now (limited by the free capacity).
    void Emit(int count);
    /// @return true while emitting
    bool isPlaying() const { return emitting_; }
    /// @return the number of live particles
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    /// Use this material for every particle.
    void setMaterial(const MaterialRef& m) { material = m; }
    /// @return the quads submitted by the last draw (world space)
    const std::vector<ParticleQuad>& lastQuads() const { return quads_; }

    /// Size the pool to maxParticles and start playing when playOnAwake.
    void awake() override;
    /// Emit what is due (rate over time and distance, bursts), age, move and retire particles.
    void update() override;
    /// Submit the live particles as one batch of camera-facing quads.
    void draw(Renderer& renderer, const Camera& camera) override;

  private:
    struct Particle {
        glm::vec3 position; ///< in the simulation space
        glm::vec3 velocity;
        glm::vec4 color;
        float size, age, lifetime;
    };
    float random01();
    float randomIn(glm::vec2 range) { return range.x + (range.y - range.x) * random01(); }
    void emitOne();
    void emitDue(float from, float to);

    std::vector<Particle> particles_;   ///< live ones only; capacity maxParticles
    std::vector<ParticleQuad> quads_;   ///< capacity maxParticles
    std::vector<ParticleBurst> bursts_; ///< emission.bursts sorted by time
    std::size_t capacity_ = 0;
    std::uint32_t rng_ = 1;
    float cycleTime_ = 0;
    float rateDebt_ = 0, distanceDebt_ = 0;
    std::size_t nextBurst_ = 0;
    glm::vec3 lastPosition_{0.0f};
    bool emitting_ = false;
    bool created_ = false;
};

/// Register ParticleSystem with the class registry, for scenes.
void registerParticleClasses();

template <> struct EnumNames<ParticleShapeType> {
    static std::vector<std::pair<const char*, ParticleShapeType>> values() {
        return {{"Point", ParticleShapeType::Point},
                {"Box", ParticleShapeType::Box},
                {"Sphere", ParticleShapeType::Sphere},
                {"Cone", ParticleShapeType::Cone}};
    }
};
template <> struct EnumNames<SimulationSpace> {
    static std::vector<std::pair<const char*, SimulationSpace>> values() {
        return {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}};
    }
};
template <> struct EnumNames<ParticleBlend> {
    static std::vector<std::pair<const char*, ParticleBlend>> values() {
        return {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}};
    }
};

} // namespace engine
