#pragma once
// A material as written in assets/materials/NAME.json: {"class": "Material", "fields": {...}}.

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

/// The fields of a material file; the render system turns it into a Material when drawing. A texture
/// that cannot be loaded is logged once and the material is drawn without it.
struct MaterialAsset {
    glm::vec4 color{1.0f};             ///< RGBA, multiplied with the texture
    std::string texture;               ///< asset name of a PNG, e.g. "textures/wood.png"; empty for none
    bool lit = true;                   ///< shaded by the light; false shows the colour as is
    bool transparent = false;          ///< alpha blended, drawn after opaque meshes from back to front
    bool doubleSided = false;          ///< back faces drawn too
    glm::vec2 textureWorldScale{0.0f}; ///< metres per texture repeat along world X and Z; 0, 0: mesh uv
};

/// A reference to a material asset (shared, loaded once).
using MaterialRef = SettingsRef<MaterialAsset>;

/// A mesh by name: a built-in primitive ("cube", "sphere", "cylinder", "capsule", "plane", "quad")
/// or an OBJ file of assets/ ("meshes/stick.obj").
struct MeshRef {
    std::string name; ///< as written in the scene; empty for no mesh
    /// @return true when a mesh is named
    explicit operator bool() const { return !name.empty(); }
    /// @return true for the same name
    bool operator==(const MeshRef&) const = default;
};

/// Reads a MeshRef from a scene: null gives no mesh. @throw FieldError for a value that is not a string,
/// or a name that is neither a primitive (any case) nor an existing file of assets/
template <> struct Codec<MeshRef> { static void read(const Json& j, MeshRef& out, ReadContext& ctx); };

/// Register the "Material" settings asset and the "Camera", "MeshFilter", "MeshRenderer" and "Light"
/// components with their scene fields.
void registerGraphicsClasses();

} // namespace engine
