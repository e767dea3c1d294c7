/*
 * Keeps a process-wide table from the address of each object to the JSON entry it was read from,
 * so that a copy can be built by running that entry through Template again. SceneReader fills the
 * table while it reads, and has and clone look entries up through find.
 */
#include "engine/scene/ObjectSources.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/scene/Template.h"

#include <unordered_map>

namespace engine {
namespace {

struct Source {
    Ref<SceneObject> object;
    std::shared_ptr<const Json> document;
    const Json* spec = nullptr;
    std::string file;
};

struct Table {
    std::unordered_map<const SceneObject*, Source> entries;
    std::size_t pruneAt = 1024;
};

Table& table() {
    static Table t;
    return t;
}

const Source* find(const SceneObject& object) {
    auto it = table().entries.find(&object);
    // The stored Ref must still yield this object, so an entry left by a destroyed one at the same
    // address does not match.
    if (it == table().entries.end() || it->second.object.get() != &object) return nullptr;
    return &it->second;
}

} // namespace

void ObjectSources::record(SceneObject& object, const std::shared_ptr<const Json>& document, const Json& spec,
                           const std::string& file) {
    Table& t = table();
    // Dead entries are swept only at this threshold, which then becomes twice the survivors: 700
    // left gives 1400, 300 left gives 1024.
    if (t.entries.size() >= t.pruneAt) {
        std::erase_if(t.entries, [](const auto& e) { return !e.second.object.alive(); });
        t.pruneAt = std::max<std::size_t>(1024, t.entries.size() * 2);
    }
    t.entries[&object] = Source{Ref<SceneObject>(&object), document, &spec, file};
}

bool ObjectSources::has(const SceneObject& object) {
    return find(object) != nullptr;
}

SceneObject* ObjectSources::clone(const SceneObject& object, Transform* parent,
                                  std::optional<glm::vec3> position, std::optional<glm::quat> rotation) {
    const Source* source = find(object);
    if (!source) {
        Log::error("The object \"" + object.name() +
                   "\" was not read from a scene or template file and cannot be copied");
        return nullptr;
    }
    auto copy = Template::fromSpec("copy of " + object.name(), source->file, *source->spec);
    return copy->instantiate(parent, position, rotation);
}

void ObjectSources::clear() {
    table().entries.clear();
}

} // namespace engine
