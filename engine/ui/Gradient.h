#pragma once
// A colour gradient over 0..1: colour keys blended linearly between their times.

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// One colour of a gradient at a time in 0..1.
struct GradientColorKey {
    float time = 0;
    glm::vec4 color{1, 1, 1, 1};
    static void describe(Fields<GradientColorKey>& f) {
        f.field("time", &GradientColorKey::time).field("color", &GradientColorKey::color);
    }
};

/// In assets: {"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": [0, 1, 0]}]}.
/// Keys are kept sorted by time; a key time outside 0..1 is an error.
class Gradient {
  public:
    Gradient() = default;
    /// Keys in any order; times are clamped to 0..1.
    explicit Gradient(std::vector<GradientColorKey> keys);

    /// @return the colour at t (clamped to 0..1): the first key's colour before it, the last one's after
    /// it, linear blends between; white when there are no keys
    glm::vec4 evaluate(float t) const;
    const std::vector<GradientColorKey>& colorKeys() const { return keys_; }
    void setColorKeys(std::vector<GradientColorKey> keys);

  private:
    std::vector<GradientColorKey> keys_;
};

template <> struct Codec<Gradient> { static void read(const Json& j, Gradient& out, ReadContext& ctx); };

} // namespace engine
