#pragma once
// One camera-facing particle as the renderer draws it, and how a batch of them blends.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A square that always faces the camera, centred on a world point.
struct ParticleQuad {
    glm::vec3 position{0.0f}; ///< world centre
    float size = 0;           ///< edge length in metres
    glm::vec4 color{1.0f};    ///< multiplies the texture (or the built-in soft disc)
};

/// How a batch of particles adds to what is already drawn.
enum class ParticleBlend : std::uint8_t {
    Alpha,    ///< ordinary transparency
    Additive, ///< adds light (sparks, glows)
};

} // namespace engine
