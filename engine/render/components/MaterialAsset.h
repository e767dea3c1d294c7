#pragma once
// A material as written in assets/materials/NAME.json: {"class": "Material", "fields": {...}}.

#include "engine/core/Reflect.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

struct MaterialAsset {
    glm::vec4 color{1.0f};
    std::string texture; ///< asset name of a PNG, e.g. "textures/wood.png"; empty for none
    bool lit = true;
    bool transparent = false;
    bool doubleSided = false;
};

/// A reference to a material asset (shared, loaded once).
using MaterialRef = SettingsRef<MaterialAsset>;

/// A mesh by name: a built-in primitive ("cube", "sphere", "cylinder", "capsule", "plane", "quad")
/// or an OBJ file of assets/ ("meshes/stick.obj").
struct MeshRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const MeshRef&) const = default;
};

template <> struct Codec<MeshRef> { static void read(const Json& j, MeshRef& out, ReadContext& ctx); };

void registerGraphicsClasses();

} // namespace engine
