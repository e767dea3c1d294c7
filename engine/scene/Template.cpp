/*
 * Parses object templates, keeps them by name and builds their objects in a world. load checks
 * only the outer shape of the file; instantiate hands the template to a SceneReader, sets the
 * wanted pose and then runs the creation hooks. The free function does the same for a reference
 * that holds a template.
 */
#include "engine/scene/Template.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneReader.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const Template>>& templateCache() {
    static std::map<std::string, std::shared_ptr<const Template>> c;
    return c;
}
} // namespace

std::shared_ptr<const Template> Template::load(const std::string& name) {
    // A failed load throws before the insert below, so nothing is cached and the next call reads
    // the file again.
    auto it = templateCache().find(name);
    if (it != templateCache().end()) return it->second;
    auto file = Assets::resolve(name, ".json");
    Json json = Assets::readJson(file);
    std::string display = Assets::displayName(file);
    if (!json.is_object() || !json.contains("root") || !json["root"].is_object())
        throw AssetError(display + ": expected an object template {\"root\": {...object...}}");
    for (auto i = json.begin(); i != json.end(); ++i)
        if (i.key() != "root")
            throw AssetError(display + ": " + i.key() + ": unknown entry (a template holds only \"root\")");
    auto t = std::make_shared<Template>();
    t->name_ = name;
    t->file_ = display;
    t->root_ = std::make_shared<const Json>(std::move(json));
    templateCache()[name] = t;
    return t;
}

// The result is neither checked nor cached, so load never returns it.
std::shared_ptr<const Template> Template::fromSpec(std::string name, std::string file,
                                                   const Json& objectSpec) {
    auto t = std::make_shared<Template>();
    t->name_ = std::move(name);
    t->file_ = std::move(file);
    t->root_ = std::make_shared<const Json>(Json{{"root", objectSpec}});
    return t;
}

void Template::clearCache() {
    templateCache().clear();
}

SceneObject* Template::instantiate(Transform* parent, std::optional<glm::vec3> position,
                                   std::optional<glm::quat> rotation) const {
    SceneObject* root = nullptr;
    {
        // An instance joins its parent's world; a root joins the running one.
        SceneReader reader(parent ? parent->gameObject().world() : World::current(), file_);
        root = reader.readTemplate(*this, parent);
        // finish stands first so that it also runs when root is null and can remove what was made
        // before the error.
        if (!reader.finish() || !root) {
            for (const auto& e : reader.errors())
                Log::error(e);
            return nullptr;
        }
        // Set before the hooks run, so they see the final pose. Under an unrotated, unscaled
        // parent at (10, 0, 0), position (1, 0, 0) puts the root at (11, 0, 0) in the world.
        if (position) {
            if (parent)
                root->transform().setLocalPosition(*position);
            else
                root->transform().setPosition(*position);
        }
        if (rotation) {
            if (parent)
                root->transform().setLocalRotation(*rotation);
            else
                root->transform().setRotation(*rotation);
        }
        reader.runHooks();
    }
    // The reader ended with the block above, so the world's hooks are resumed before the caller
    // gets the root.
    return root;
}

SceneObject* instantiate(const TemplateRef& ref, std::optional<glm::vec3> position,
                         std::optional<glm::quat> rotation, Transform* parent) {
    if (!ref.asset) {
        Log::error("Cannot instantiate an empty template reference" +
                   (ref.name.empty() ? "" : " (" + ref.name + ")"));
        return nullptr;
    }
    return ref.asset->instantiate(parent, position, rotation);
}

} // namespace engine
