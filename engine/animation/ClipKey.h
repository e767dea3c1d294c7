#pragma once
// One keyframe of a clip track, written in a clip file as [time, x, y, z].

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>

namespace engine {

/// A value of a track at a time: a position or a scale, or Euler angles in degrees for rotations.
struct ClipKey {
    float time = 0.0f;     ///< seconds from the start of the clip
    glm::vec3 value{0.0f}; ///< metres, scale factors or degrees, by the track it belongs to
};

/// Reads [time, x, y, z]; throws FieldError for another shape or a time below 0.
template <> struct Codec<ClipKey> { static void read(const Json& j, ClipKey& out, ReadContext& ctx); };

} // namespace engine
