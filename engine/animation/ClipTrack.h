#pragma once
// The keys of one animated child object of a clip.

#include "engine/animation/ClipKey.h"
#include "engine/core/Reflect.h"

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The local position, rotation and scale keys of one object, found by its path below the player.
struct ClipTrack {
    std::string path;              ///< "/"-separated names below the clip player's object; "" for itself
    std::vector<ClipKey> position; ///< local positions; empty leaves the position alone
    std::vector<ClipKey> rotation; ///< local Euler angles in degrees; empty leaves the rotation alone
    std::vector<ClipKey> scale;    ///< local scales; empty leaves the scale alone

    /// @return the latest key time of the track (0 without keys)
    float duration() const;
    /// @return the position at time t (clamped to the first and last key), or nothing without keys
    std::optional<glm::vec3> positionAt(float t) const;
    /// @return the rotation at time t, turned along the shorter arc between keys, or nothing
    std::optional<glm::quat> rotationAt(float t) const;
    /// @return the scale at time t, or nothing without keys
    std::optional<glm::vec3> scaleAt(float t) const;

    static void describe(Fields<ClipTrack>& f);

    // worked out while playing, not part of the clip
    struct Turn {
        glm::vec3 degrees{0.0f}; ///< the key value it was worked out from
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        bool known = false;
    };
    mutable std::vector<Turn> turns_ = {}; ///< the rotation keys as quaternions (a clip plays every frame)

  private:
    /// @return rotation key i as a quaternion, worked out once per key value
    const glm::quat& turnOf(std::size_t i) const;
};

/// Reads a track and checks that each key list runs forward in time (an error names the key).
template <> struct Codec<ClipTrack> { static void read(const Json& j, ClipTrack& out, ReadContext& ctx); };

} // namespace engine
