#pragma once

#include <cstdint>

namespace engine {

/// A mesh owned by a Renderer. The generation detects a handle whose mesh was destroyed.
struct MeshHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 for the empty handle

    explicit operator bool() const { return generation != 0; }
    bool operator==(const MeshHandle&) const = default;
};

/// A texture owned by a Renderer. The empty handle means "no texture".
struct TextureHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 for the empty handle

    explicit operator bool() const { return generation != 0; }
    bool operator==(const TextureHandle&) const = default;
};

} // namespace engine
