#pragma once
// A colour gradient over 0..1: colour keys blended linearly between their times.

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// One colour of a gradient at a time in 0..1.
struct GradientColorKey {
    float time = 0;              ///< 0..1
    glm::vec4 color{1, 1, 1, 1}; ///< RGBA
    /// The scene fields "time" and "color".
    static void describe(Fields<GradientColorKey>& f) {
        f.field("time", &GradientColorKey::time).field("color", &GradientColorKey::color);
    }
};

/// In assets: {"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": [0, 1, 0]}]}.
/// Keys are kept sorted by time; a key time outside 0..1 is an error.
class Gradient {
  public:
    /// No keys: evaluates to white.
    Gradient() = default;
    /// Keys in any order; times are clamped to 0..1.
    explicit Gradient(std::vector<GradientColorKey> keys);

    /// @return the colour at t (clamped to 0..1): the first key's colour before it, the last one's after
    /// it, linear blends between; white when there are no keys
    glm::vec4 evaluate(float t) const;
    /// @return the keys, sorted by time
    const std::vector<GradientColorKey>& colorKeys() const { return keys_; }
    /// Replace the keys: any order (equal times keep their order), times clamped to 0..1.
    void setColorKeys(std::vector<GradientColorKey> keys);

  private:
    std::vector<GradientColorKey> keys_;
};

/// Reads a gradient from a scene or asset. Errors are reported to the read context (an unknown field, a
/// key time outside 0..1) and leave the gradient as it was. @throw FieldError when the value is no object
template <> struct Codec<Gradient> { static void read(const Json& j, Gradient& out, ReadContext& ctx); };

} // namespace engine
