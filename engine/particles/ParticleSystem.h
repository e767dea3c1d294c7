#pragma once
// A small particle emitter: pooled child objects drawn as meshes, moved by speed and gravity, shrinking
// to nothing at the end of their life. Enough for melt sparks, dust and debris puffs.

#include "engine/core/Component.h"
#include "engine/render/components/MaterialAsset.h"

#include <vector>

namespace engine {

class ParticleSystem : public Component {
  public:
    // emission
    float emissionRate = 30; ///< particles per second while playing
    int maxParticles = 40;
    bool playOnAwake = false;
    // each particle
    float lifetime = 0.6f;   ///< seconds
    float startSpeed = 2.0f; ///< metres per second, along the emitter's up axis
    float spread = 35.0f;    ///< cone half-angle in degrees
    float startSize = 0.12f;
    float gravity = 4.0f; ///< metres per second squared, downwards
    glm::vec4 color{1.0f};
    MaterialRef material;
    MeshRef mesh{"cube"};

    void Play();
    /// Stop emitting; live particles finish their lives.
    void Stop();
    bool isPlaying() const { return playing_; }
    /// Use this material for every particle (the colour comes from it).
    void setMaterial(const MaterialRef& m);
    int aliveCount() const;

    void awake() override;
    void update() override;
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

void registerParticleClasses();

} // namespace engine
