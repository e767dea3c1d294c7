#pragma once
// Layer masks (one bit per layer), the names of the 32 layers, and reading a mask from an asset.

#include "engine/core/Reflect.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

/// A set of layers, one bit per layer.
struct LayerMask {
    std::uint32_t value = 0;
    /// @return true when the layer (0..31) is in the set; false for a layer outside 0..31
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
};

/// Names of the 32 layers (set from the layers settings asset; until then the built-in names).
class Layers {
  public:
    /// @return the name of the layer; an empty text for an unnamed layer or one outside 0..31
    static const std::string& name(int layer);
    /// @return the layer with this name, or -1 when no layer has it (an empty name included)
    static int fromName(const std::string& name);
    /// Replace the names of all 32 layers (an empty text leaves a layer unnamed).
    static void setNames(const std::array<std::string, 32>& names);
};

/// Layer masks in assets: an array of layer names (["Default", "Ground"]) or a whole number (the bits).
/// An unknown name or another kind of value throws FieldError.
template <> struct Codec<LayerMask> { static void read(const Json& j, LayerMask& out, ReadContext& ctx); };

} // namespace engine
