/*
 * Implements the screen, camera, renderer and palette methods and registers the fields that scene
 * and asset files may set. The stored screen size feeds a camera's viewport, the viewport feeds
 * its projection, and both go with the view matrix into the point conversions. Nothing is cached
 * on the way, so a resize counts from the next call. registerGraphicsClasses() has to run before
 * settings files are loaded, because SettingsAssets refuses a class the registry does not know.
 */
#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Environment.h"
#include "engine/render/components/MaterialAsset.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/Screen.h"

#include <filesystem>

namespace engine {

// ---- screen -------------------------------------------------------------------------------------

namespace {
glm::ivec2 gScreen{Screen::kDefaultWidth, Screen::kDefaultHeight};
}
glm::ivec2 Screen::size() {
    return gScreen;
}
void Screen::setSize(glm::ivec2 size) {
    // glm::max works on each side alone: (0, 720) is stored as (1, 720). Camera::viewport() scales
    // by this size, so a zero side would collapse the viewport.
    gScreen = glm::max(size, glm::ivec2(1));
}

// ---- camera -------------------------------------------------------------------------------------

Camera* Camera::first(const World& world) {
    return world.findFirst<Camera>();
}

Camera* Camera::mainCamera(const World& world) {
    for (Camera* c : world.findAll<Camera>())
        if (c->main) return c;
    return first(world);
}

Camera* Camera::first() {
    return World::exists() ? first(World::current()) : nullptr;
}

Camera* Camera::mainCamera() {
    return World::exists() ? mainCamera(World::current()) : nullptr;
}

Viewport Camera::viewport() const {
    glm::vec2 s = Screen::size();
    // viewportRect holds fractions of the screen: x and y place the corner, z and w give the size.
    // On 540 x 960 a rect of (0.5, 0, 0.5, 1) becomes x 270, y 0, width 270, height 960.
    return Viewport{viewportRect.x * s.x, viewportRect.y * s.y, viewportRect.z * s.x, viewportRect.w * s.y};
}

glm::mat4 Camera::viewMatrix() const {
    // The engine:: prefix is needed, since the member of the same name hides the free function
    // here.
    return engine::viewMatrix(transform().position(), transform().rotation());
}

glm::mat4 Camera::projectionMatrix() const {
    Viewport v = viewport();
    // A rect with no height would divide by zero, so it gets a square aspect. The full default
    // screen gives 540 / 960 = 0.5625.
    float aspect = v.height > 0 ? v.width / v.height : 1.0f;
    return perspectiveProjection(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(const glm::vec2& screenPoint) const {
    return engine::screenPointToRay(screenPoint, viewMatrix(), projectionMatrix(), viewport());
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& point) const {
    return engine::worldToScreen(point, viewMatrix(), projectionMatrix(), viewport());
}

// ---- renderers ----------------------------------------------------------------------------------

glm::vec4 MeshRenderer::color() const {
    // Palette tints are not part of this answer: RenderSystem applies them while drawing, and only
    // to renderers without their own colour.
    if (colorOverride_) return *colorOverride_;
    return material ? material->color : glm::vec4(1.0f);
}

void MeshRenderer::setColor(const glm::vec4& color) {
    colorOverride_ = color;
}

void Codec<MeshRef>::read(const Json& j, MeshRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string())
        throw FieldError("expected a mesh: a primitive name or \"meshes/NAME.obj\", found " + jsonKind(j));
    std::string name = j.get<std::string>();
    if (!primitiveFromName(name)) {
        std::string path = ctx.assetPath(name);
        // With an error code a failed lookup gives false instead of throwing a filesystem error,
        // so it ends in the FieldError below.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            throw FieldError("the mesh \"" + name +
                             "\" is neither a primitive (cube, sphere, cylinder, capsule, plane, quad) nor a "
                             "file of assets/");
    }
    // Stored last, so a refused value leaves out as it was. The name is kept instead of the path
    // because RenderSystem::mesh() resolves it itself and uses it as its cache key.
    out.name = name;
}

// lighting, lightColor, ambient and materials stay behind, as RenderSystem reads them from the
// palette directly. A field added to Atmosphere keeps its default until it is copied here.
Atmosphere Palette::atmosphere() const {
    Atmosphere a;
    a.sky = sky;
    a.skyTop = skyTop;
    a.skyHorizon = skyHorizon;
    a.skyCurve = skyCurve;
    a.fog = fog;
    a.fogColor = fogColor;
    a.fogStart = fogStart;
    a.fogEnd = fogEnd;
    a.shadows = shadows;
    a.shadowDistance = shadowDistance;
    a.shadowStrength = shadowStrength;
    a.shadowMapSize = shadowMapSize;
    a.shadowCasterMaxWidth = shadowCasterMaxWidth;
    return a;
}

void registerGraphicsClasses() {
    // The quoted names are what files must use: a material file with a "class" entry other than
    // "Material" is refused by SettingsAssets.
    SettingsBuilder<MaterialAsset>("Material")
        .field("color", &MaterialAsset::color)
        .field("texture", &MaterialAsset::texture)
        .field("lit", &MaterialAsset::lit)
        .field("transparent", &MaterialAsset::transparent)
        .field("doubleSided", &MaterialAsset::doubleSided)
        .field("textureWorldScale", &MaterialAsset::textureWorldScale);
    ClassBuilder<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("viewportRect", &Camera::viewportRect)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("main", &Camera::main);
    ClassBuilder<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
    // The renderer's own colour is not registered here; it comes from setColor() in code.
    ClassBuilder<MeshRenderer>("MeshRenderer")
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows);
    SettingsBuilder<Palette>("Palette")
        .field("sky", &Palette::sky)
        .field("skyTop", &Palette::skyTop)
        .field("skyHorizon", &Palette::skyHorizon)
        .field("skyCurve", &Palette::skyCurve)
        .field("fog", &Palette::fog)
        .field("fogColor", &Palette::fogColor)
        .field("fogStart", &Palette::fogStart)
        .field("fogEnd", &Palette::fogEnd)
        .field("shadows", &Palette::shadows)
        .field("shadowDistance", &Palette::shadowDistance)
        .field("shadowStrength", &Palette::shadowStrength)
        .field("shadowMapSize", &Palette::shadowMapSize)
        .field("shadowCasterMaxWidth", &Palette::shadowCasterMaxWidth)
        .field("lighting", &Palette::lighting)
        .field("lightColor", &Palette::lightColor)
        .field("ambient", &Palette::ambient)
        .field("materials", &Palette::materials);
    ClassBuilder<Environment>("Environment").field("palette", &Environment::palette);
    ClassBuilder<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient);
}

} // namespace engine
