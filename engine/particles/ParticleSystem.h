#pragma once
// A small particle emitter: pooled child objects drawn as meshes, moved by speed and gravity, shrinking
// to nothing at the end of their life. Enough for melt sparks, dust and debris puffs.

#include "engine/core/Component.h"
#include "engine/render/components/MaterialAsset.h"

#include <vector>

namespace engine {

/// Emits from its object's position on scaled time. The particle objects are made in awake() from the
/// fields as they are then (maxParticles, mesh, material, color); later changes to those reach them only
/// through setMaterial(). Particles are root objects in world space, removed with the emitter.
class ParticleSystem : public Component {
  public:
    // emission
    float emissionRate = 30;  ///< particles per second while playing; 0 or less emits none
    int maxParticles = 40;    ///< pool size, read in awake(); while all are alive, due emissions are dropped
    bool playOnAwake = false; ///< start playing at the end of awake()
    // each particle
    float lifetime = 0.6f;   ///< seconds; each particle lives 0.7 to 1 times this
    float startSpeed = 2.0f; ///< metres per second (0.6 to 1 times this), along the emitter's up axis
    float spread = 35.0f;    ///< cone half-angle in degrees
    float startSize = 0.12f; ///< uniform scale at birth (a cube's edge in metres), shrinking linearly to 0
    float gravity = 4.0f;    ///< metres per second squared, downwards
    glm::vec4 color{1.0f};   ///< RGBA of particles without a material, read in awake()
    MaterialRef material;    ///< shared by every particle, read in awake(); none: color is used
    MeshRef mesh{"cube"};    ///< the mesh of every particle, read in awake()

    /// Start emitting (does nothing more when already playing).
    void Play();
    /// Stop emitting; live particles finish their lives.
    void Stop();
    /// @return true between Play() and Stop()
    bool isPlaying() const { return playing_; }
    /// Use this material for every particle; each particle's own colour is dropped, so the colour comes
    /// from the material (white without one).
    void setMaterial(const MaterialRef& m);
    /// @return how many particles are alive now
    int aliveCount() const;

    /// Make the pool of maxParticles inactive particle objects; start playing with playOnAwake.
    void awake() override;
    /// Emit what is due this frame, then age, move and shrink the live particles.
    void update() override;
    /// Remove the particle objects.
    void onDestroy() override;

  private:
    struct Particle {
        Ref<SceneObject> object;
        glm::vec3 velocity{0.0f};
        float age = 0, life = 0;
        bool alive = false;
    };
    void emit();
    std::vector<Particle> particles_;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool colorFromMaterial_ = false;
};

/// Register the "ParticleSystem" component and its scene fields with the class registry.
void registerParticleClasses();

} // namespace engine
