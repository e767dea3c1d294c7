#include "engine/scene/SceneReader.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ObjectSources.h"
#include "engine/scene/Template.h"

#include <set>

namespace engine {

namespace {
const std::set<std::string> kObjectKeys = {"id",       "name",  "active",   "layer",      "position",
                                           "rotation", "scale", "survives", "components", "children"};
const std::set<std::string> kInstanceKeys = {"template", "id",        "name",     "active",
                                             "layer",    "position",  "rotation", "scale",
                                             "survives", "overrides", "children"};
const std::set<std::string> kOverrideKeys = {"object",   "name",     "active", "layer",
                                             "position", "rotation", "scale",  "components"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields"};

/// Scoped path segment for error places.
struct Place {
    ReadContext& ctx;
    Place(ReadContext& c, const std::string& s) : ctx(c) { ctx.push(s); }
    ~Place() { ctx.pop(); }
};
} // namespace

SceneReader::SceneReader(World& world, std::string file)
    : world_(world), file_(std::move(file)), scope_(std::make_shared<Scope>()) {
    world_.suspendHooks();
}

SceneReader::~SceneReader() {
    world_.resumeHooks();
}

void SceneReader::error(const std::string& message) {
    std::string p = place();
    errors_.push_back(file_ + ": " + (p.empty() ? "" : p + ": ") + message);
}

std::shared_ptr<void> SceneReader::settingsAsset(const std::string& name, std::type_index type) {
    try {
        return SettingsAssets::loadOrThrow(name, type);
    } catch (const AssetError& e) {
        throw FieldError(e.what());
    }
}

std::shared_ptr<const Template> SceneReader::templateAsset(const std::string& name) {
    try {
        return Template::load(name);
    } catch (const AssetError& e) {
        throw FieldError(e.what());
    }
}

std::string SceneReader::assetPath(const std::string& name) {
    try {
        return Assets::resolve(name, "").string();
    } catch (const AssetError& e) {
        throw FieldError(e.what());
    }
}

void SceneReader::resolveObject(const Json& spec, std::function<std::string(SceneObject*)> assign) {
    fixups_.push_back({scope_, file_, place(), spec["ref"].get<std::string>(), std::move(assign)});
}

bool SceneReader::readScene(const std::shared_ptr<const Json>& document) {
    document_ = document;
    const Json& json = *document;
    if (!json.is_object()) {
        error("expected an object {\"objects\": [...]}, found " + jsonKind(json));
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects") {
            Place p(*this, it.key());
            error("unknown entry (a scene holds only \"objects\")");
        }
    if (!json.contains("objects") || !json["objects"].is_array()) {
        error("expected \"objects\": an array of objects");
        return false;
    }
    const Json& objects = json["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Place p(*this, "objects[" + std::to_string(i) + "]");
        readObject(objects[i], nullptr);
    }
    return errors_.empty();
}

SceneObject* SceneReader::readTemplate(const Template& tmpl, Transform* parent) {
    for (const std::string& open : templates_)
        if (open == tmpl.name()) {
            std::string chain;
            for (const std::string& t : templates_)
                chain += t + " > ";
            error("the template \"" + tmpl.name() + "\" includes itself (" + chain + tmpl.name() +
                  "); a template may not contain an instance of itself");
            return nullptr;
        }
    if (++instances_ > kMaxInstances) {
        if (instances_ == kMaxInstances + 1)
            error("more than " + std::to_string(kMaxInstances) +
                  " template instances in one load (templates that contain each other many times?)");
        return nullptr;
    }
    templates_.push_back(tmpl.name());
    std::string savedFile = file_;
    auto savedScope = scope_;
    auto savedDocument = document_;
    document_ = tmpl.root_;
    file_ = tmpl.file();
    scope_ = std::make_shared<Scope>();
    SceneObject* root = nullptr;
    {
        Place p(*this, "root");
        root = readObject(tmpl.root()["root"], parent);
    }
    file_ = savedFile;
    scope_ = savedScope;
    document_ = savedDocument;
    templates_.pop_back();
    return root;
}

SceneObject* SceneReader::readObject(const Json& spec, Transform* parent) {
    if (!spec.is_object()) {
        error("expected an object, found " + jsonKind(spec));
        return nullptr;
    }
    if (spec.contains("template")) return readInstance(spec, parent);
    if (++depth_ > 64) {
        --depth_;
        error("objects nest deeper than 64 levels");
        return nullptr;
    }
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (!kObjectKeys.count(it.key())) {
            Place p(*this, it.key());
            error("unknown entry of an object (expected id, name, active, layer, position, rotation, scale, "
                  "survives, components, children)");
        }
    std::string name = "Object";
    if (spec.contains("name")) {
        if (spec["name"].is_string())
            name = spec["name"].get<std::string>();
        else {
            Place p(*this, "name");
            error("expected a text, found " + jsonKind(spec["name"]));
        }
    }
    if (++objects_ > kMaxObjects) {
        --depth_;
        if (objects_ == kMaxObjects + 1)
            error("more than " + std::to_string(kMaxObjects) + " objects in one load");
        return nullptr;
    }
    SceneObject& o = world_.createObject(name, parent);
    created_.push_back(&o);
    if (document_) ObjectSources::record(o, document_, spec, file_);
    readObjectBody(o, spec, false);
    if (spec.contains("components")) {
        Place p(*this, "components");
        readComponents(o, spec["components"], false);
    }
    readChildren(spec, o);
    --depth_;
    return &o;
}

void SceneReader::readChildren(const Json& spec, SceneObject& parent) {
    if (!spec.contains("children")) return;
    Place p(*this, "children");
    const Json& children = spec["children"];
    if (!children.is_array()) {
        error("expected an array of objects, found " + jsonKind(children));
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        Place c(*this, indexPlace(i));
        readObject(children[i], &parent.transform());
    }
}

void SceneReader::readObjectBody(SceneObject& o, const Json& spec, bool isOverride) {
    if (spec.contains("id")) {
        Place p(*this, "id");
        if (!spec["id"].is_string() || spec["id"].get<std::string>().empty() ||
            spec["id"].get<std::string>().find('/') != std::string::npos)
            error("expected a non-empty id without \"/\", found " + jsonKind(spec["id"]));
        else if (!scope_->emplace(spec["id"].get<std::string>(), &o).second)
            error("the id \"" + spec["id"].get<std::string>() + "\" is used twice in this file");
    }
    if (isOverride && spec.contains("name")) {
        Place p(*this, "name");
        if (spec["name"].is_string())
            o.setName(spec["name"].get<std::string>());
        else
            error("expected a text, found " + jsonKind(spec["name"]));
    }
    if (spec.contains("active")) {
        Place p(*this, "active");
        if (spec["active"].is_boolean())
            o.setActive(spec["active"].get<bool>());
        else
            error("expected true or false, found " + jsonKind(spec["active"]));
    }
    if (spec.contains("layer")) {
        Place p(*this, "layer");
        const Json& l = spec["layer"];
        if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() < 32)
            o.setLayer(static_cast<int>(l.get<long long>()));
        else if (l.is_string() && Layers::fromName(l.get<std::string>()) >= 0)
            o.setLayer(Layers::fromName(l.get<std::string>()));
        else
            error("expected a layer name or a number 0..31, found " + jsonKind(l));
    }
    if (spec.contains("survives")) {
        Place p(*this, "survives");
        if (!spec["survives"].is_boolean())
            error("expected true or false, found " + jsonKind(spec["survives"]));
        else if (spec["survives"].get<bool>()) {
            if (o.transform().parent())
                error("only objects at the top of a scene can survive scene loads");
            else
                world_.dontDestroyOnLoad(o);
        }
    }
    readPose(o, spec);
}

void SceneReader::readPose(SceneObject& o, const Json& spec) {
    Transform& t = o.transform();
    // Each entry is read on its own, so one bad entry does not hide the others' errors.
    auto entry = [&](const char* key, auto value, auto apply) {
        if (!spec.contains(key)) return;
        Place p(*this, key);
        try {
            readValue(spec[key], value, *this);
            apply(value);
        } catch (const FieldError& e) {
            error(e.what());
        }
    };
    entry("position", glm::vec3(0.0f), [&](const glm::vec3& v) { t.setLocalPosition(v); });
    entry("rotation", glm::quat(1, 0, 0, 0), [&](const glm::quat& q) { t.setLocalRotation(q); });
    entry("scale", glm::vec3(1.0f), [&](const glm::vec3& v) { t.setLocalScale(v); });
}

void SceneReader::readComponents(SceneObject& o, const Json& list, bool overrideExisting) {
    if (!list.is_array()) {
        error("expected an array of components, found " + jsonKind(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Place p(*this, indexPlace(i));
        const Json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            error("expected a component {\"type\": \"Class\", \"fields\": {...}}");
            continue;
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (!kComponentKeys.count(it.key())) {
                Place k(*this, it.key());
                error("unknown entry of a component (expected type, enabled, fields)");
            }
        std::string type = c["type"].get<std::string>();
        const ClassInfo* info = ClassRegistry::find(type);
        if (!info || (!info->create && !overrideExisting)) {
            Place k(*this, "type");
            error(info ? "\"" + type + "\" is abstract and cannot be placed on an object"
                       : "unknown component class \"" + type + "\"");
            continue;
        }
        Component* target = nullptr;
        if (overrideExisting) {
            for (const auto& existing : o.components())
                if (!existing->isDestroyed() && existing->className() == type) {
                    target = existing.get();
                    break;
                }
        }
        if (!target) {
            if (!info->create) {
                error("\"" + type + "\" cannot be added here");
                continue;
            }
            if (type == "Transform") {
                error(
                    "every object has its transform already; set position, rotation and scale on the object");
                continue;
            }
            target = &o.attach(info->create());
        }
        if (c.contains("enabled")) {
            Place k(*this, "enabled");
            if (c["enabled"].is_boolean())
                target->setEnabled(c["enabled"].get<bool>());
            else
                error("expected true or false, found " + jsonKind(c["enabled"]));
        }
        if (c.contains("fields")) {
            Place k(*this, "fields");
            if (!c["fields"].is_object())
                error("expected an object of fields, found " + jsonKind(c["fields"]));
            else
                readFields(c["fields"], target, ClassRegistry::allFields(*info), *this, type);
        }
    }
}

SceneObject* SceneReader::readInstance(const Json& spec, Transform* parent) {
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (!kInstanceKeys.count(it.key())) {
            Place p(*this, it.key());
            error("unknown entry of a template instance (expected template, id, name, active, layer, "
                  "position, rotation, scale, survives, overrides, children)");
        }
    if (!spec["template"].is_string()) {
        Place p(*this, "template");
        error("expected the name of an object template, found " + jsonKind(spec["template"]));
        return nullptr;
    }
    std::shared_ptr<const Template> tmpl;
    try {
        tmpl = Template::load(spec["template"].get<std::string>());
    } catch (const AssetError& e) {
        Place p(*this, "template");
        error(e.what());
        return nullptr;
    }
    if (++depth_ > 64) {
        --depth_;
        error("templates nest deeper than 64 levels (a template that contains itself?)");
        return nullptr;
    }
    SceneObject* root = readTemplate(*tmpl, parent);
    --depth_;
    if (!root) return nullptr;
    // A copy of an instance is the instance entry itself (template, overrides and all).
    if (document_) ObjectSources::record(*root, document_, spec, file_);
    readObjectBody(*root, spec, true);
    if (spec.contains("overrides")) {
        Place p(*this, "overrides");
        const Json& list = spec["overrides"];
        if (!list.is_array())
            error("expected an array of overrides, found " + jsonKind(list));
        else
            for (std::size_t i = 0; i < list.size(); ++i) {
                Place q(*this, indexPlace(i));
                const Json& ov = list[i];
                if (!ov.is_object()) {
                    error("expected an override object, found " + jsonKind(ov));
                    continue;
                }
                for (auto it = ov.begin(); it != ov.end(); ++it)
                    if (!kOverrideKeys.count(it.key())) {
                        Place k(*this, it.key());
                        error("unknown entry of an override (expected object, name, active, layer, position, "
                              "rotation, scale, components)");
                    }
                std::string path =
                    ov.contains("object") && ov["object"].is_string() ? ov["object"].get<std::string>() : "";
                Transform* t = root->transform().find(path);
                if (!t) {
                    Place k(*this, "object");
                    error("the template \"" + tmpl->name() + "\" has no object at \"" + path + "\"");
                    continue;
                }
                Json body = ov;
                body.erase("object");
                body.erase("components");
                readObjectBody(t->gameObject(), body, true);
                if (ov.contains("components")) {
                    Place k(*this, "components");
                    readComponents(t->gameObject(), ov["components"], true);
                }
            }
    }
    readChildren(spec, *root);
    return root;
}

bool SceneReader::finish() {
    for (auto& f : fixups_) {
        std::string head = f.ref, rest;
        if (auto slash = f.ref.find('/'); slash != std::string::npos) {
            head = f.ref.substr(0, slash);
            rest = f.ref.substr(slash + 1);
        }
        auto it = f.scope->find(head);
        SceneObject* target = nullptr;
        if (it != f.scope->end()) {
            Transform* t = it->second->transform().find(rest);
            target = t ? &t->gameObject() : nullptr;
        }
        if (!target) {
            errors_.push_back(f.file + ": " + f.place + ": the reference \"" + f.ref +
                              "\" names no object in this file" +
                              (rest.empty() ? "" : " (or no child at that path)"));
            continue;
        }
        if (std::string err = f.assign(target); !err.empty())
            errors_.push_back(f.file + ": " + f.place + ": " + err);
    }
    fixups_.clear();
    if (!errors_.empty()) {
        discard();
        return false;
    }
    return true;
}

void SceneReader::discard() {
    World& w = world_;
    for (SceneObject* o : created_)
        if (!o->isDestroyed() && !o->transform().parent()) w.destroy(*o);
    // Nothing ran yet, so the objects can go without waiting for the end of the frame.
    created_.clear();
}

void SceneReader::runHooks() {
    world_.resumeHooks();
    world_.runCreationHooks(created_);
    world_.suspendHooks(); // balanced by the destructor
}

} // namespace engine
