#pragma once
// Handles to the meshes and textures of a Renderer: a slot and its generation, so that a handle to a
// destroyed resource is detected (Renderer::isValid) and never reaches what later reuses its slot.

#include <cstdint>

namespace engine {

/// A mesh owned by a Renderer. The generation detects a handle whose mesh was destroyed.
struct MeshHandle {
    std::uint32_t index = 0;      ///< the renderer's slot
    std::uint32_t generation = 0; ///< 0 for the empty handle

    /// @return true unless empty (it says nothing about the mesh still existing: see Renderer::isValid)
    explicit operator bool() const { return generation != 0; }
    /// @return true for the same slot and generation
    bool operator==(const MeshHandle&) const = default;
};

/// A texture owned by a Renderer. The empty handle means "no texture".
struct TextureHandle {
    std::uint32_t index = 0;      ///< the renderer's slot
    std::uint32_t generation = 0; ///< 0 for the empty handle

    /// @return true unless empty (it says nothing about the texture still existing: see Renderer::isValid)
    explicit operator bool() const { return generation != 0; }
    /// @return true for the same slot and generation
    bool operator==(const TextureHandle&) const = default;
};

} // namespace engine
