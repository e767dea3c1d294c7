#pragma once
// The 32 collision layers: their names, which pairs of layers collide (a symmetric matrix), and which of
// those pairs a trigger leaves alone (a second symmetric matrix).
//
// Loaded from a settings asset (docs/physics.md gives the format); without one, layer 0 is "Default",
// the others are unnamed, and every layer collides with every layer.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::physics {

/// Layer mask with every layer set.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// @return the mask bit of one layer (0..31)
constexpr std::uint32_t layerBit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

/// A malformed layers asset; the message names the file, the place in it and what was expected.
class LayerSettingsError : public std::runtime_error {
  public:
    /// An error with this message (already naming file and place).
    explicit LayerSettingsError(const std::string& what) : std::runtime_error(what) {}
};

/// Names and collision matrix of the layers; a copyable value. Layer numbers outside 0..31 throw
/// PhysicsError.
class LayerSettings {
  public:
    static constexpr int kLayerCount = 32; ///< layers 0..31, one bit each in a mask

    /// Layer 0 named "Default", the rest unnamed, all pairs colliding.
    LayerSettings();

    // loading

    /// Read an asset already parsed; source names it in error messages. @throws LayerSettingsError
    static LayerSettings fromJson(const nlohmann::json& asset, const std::string& source);
    /// Parse the text of an asset (nesting and numbers checked first); source names it in messages.
    /// @throws LayerSettingsError (bad JSON, bad entry)
    static LayerSettings parse(const std::string& text, const std::string& source);
    /// Read and parse an asset file. @throws LayerSettingsError (missing file, bad JSON, bad entry)
    static LayerSettings loadFile(const std::filesystem::path& path);

    // names

    /// @return the layer with this name, or nothing when no layer has it (the empty name never matches)
    std::optional<int> nameToLayer(std::string_view name) const;
    /// @return the layer's name, empty when unnamed. @throws PhysicsError when layer is outside 0..31
    const std::string& layerToName(int layer) const;
    /// Name a layer (empty = unnamed). @throws PhysicsError on a bad layer or a name another layer has
    void setLayerName(int layer, std::string name);
    /// @return the mask of the named layers. @throws PhysicsError naming an unknown name
    std::uint32_t maskOf(std::initializer_list<std::string_view> names) const;

    // collision matrix

    /// @return true when colliders on layers a and b touch. @throws PhysicsError on a bad layer
    bool collides(int a, int b) const;
    /// Set both (a, b) and (b, a). @throws PhysicsError on a bad layer
    void setCollides(int a, int b, bool collide);
    /// @return the mask of the layers that collide with this one. @throws PhysicsError on a bad layer
    std::uint32_t collisionMask(int layer) const;

    // triggers

    /// @return true when a trigger on one of the layers reports colliders on the other: they collide and
    ///         the pair is not among the trigger-ignored ones. @throws PhysicsError on a bad layer
    bool triggers(int a, int b) const;
    /// Let triggers on a report colliders on b and the other way round, or not; solid pairs of the two
    /// layers are left as they are. @throws PhysicsError on a bad layer
    void setTriggers(int a, int b, bool report);
    /// @return the mask of the layers whose colliders a trigger on this layer reports (within
    ///         collisionMask). @throws PhysicsError on a bad layer
    std::uint32_t triggerMask(int layer) const;

    /// @return true when every name and every matrix entry are the same
    friend bool operator==(const LayerSettings&, const LayerSettings&) = default;

  private:
    std::array<std::string, kLayerCount> names_;
    std::array<std::uint32_t, kLayerCount> masks_;        ///< row of the matrix per layer
    std::array<std::uint32_t, kLayerCount> triggerMasks_; ///< row of the trigger matrix per layer
};

} // namespace engine::physics
