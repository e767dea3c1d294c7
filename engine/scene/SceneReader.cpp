/*
 * Builds live objects from scene and template JSON in one recursive walk. readObject creates plain
 * objects, while readInstance has readTemplate build the template's objects and then lays its own
 * entries over them. Errors are gathered with their place instead of ending the load, so one run
 * can report many. References are queued while reading, because their targets may not exist yet,
 * and finish assigns them and fails the load if any error was gathered. World hooks stay suspended
 * for the reader's lifetime except inside runHooks, which belongs after a successful finish.
 */
#include "engine/scene/SceneReader.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ObjectSources.h"
#include "engine/scene/Template.h"

#include <array>
#include <string_view>

namespace engine {

namespace {
/// The entries that objects, template instances, overrides and components may hold.
enum Key : unsigned {
    kId,
    kName,
    kActive,
    kLayer,
    kPosition,
    kRotation,
    kScale,
    kSurvives,
    kComponents,
    kChildren,
    kTemplate,
    kOverrides,
    kObject,
    kType,
    kEnabled,
    kFields,
    // Doubles as the array size and as the answer for an unknown key, so it must stay last. bit()
    // shifts 1u by a key, so the keys must fit in the bits of an unsigned.
    kKeyCount
};
// Indexed by Key, so both lists must keep the same order: kLayer is 3 and "layer" is the fourth
// text. A key added to only one of them would make entries be read as their neighbours.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "id",         "name",     "active",   "layer",     "position", "rotation", "scale",   "survives",
    "components", "children", "template", "overrides", "object",   "type",     "enabled", "fields"};
constexpr unsigned bit(Key k) {
    return 1u << k;
}
constexpr unsigned kObjectKeys = bit(kId) | bit(kName) | bit(kActive) | bit(kLayer) | bit(kPosition) |
                                 bit(kRotation) | bit(kScale) | bit(kSurvives) | bit(kComponents) |
                                 bit(kChildren);
// An instance takes no "components" of its own; the components that come from the template are
// changed through "overrides".
constexpr unsigned kInstanceKeys = bit(kTemplate) | bit(kId) | bit(kName) | bit(kActive) | bit(kLayer) |
                                   bit(kPosition) | bit(kRotation) | bit(kScale) | bit(kSurvives) |
                                   bit(kOverrides) | bit(kChildren);
// Overrides address an object that the template already made, so they may not give it an id,
// children or survival.
constexpr unsigned kOverrideKeys = bit(kObject) | bit(kName) | bit(kActive) | bit(kLayer) | bit(kPosition) |
                                   bit(kRotation) | bit(kScale) | bit(kComponents);
constexpr unsigned kComponentKeys = bit(kType) | bit(kEnabled) | bit(kFields);

/// @return the entry a key names, or kKeyCount for none of them
Key keyOf(std::string_view key) {
    for (unsigned k = 0; k < kKeyCount; ++k)
        if (kKeyNames[k] == key) return static_cast<Key>(k);
    return kKeyCount;
}

/// Scoped path segment for error places.
struct Place {
    ReadContext& ctx;
    // The destructor pops the segment, so early returns and continue statements leave the path
    // right. error() reads the path at the moment it is called, so the Place must still be in
    // scope then.
    Place(ReadContext& c, std::string_view s) : ctx(c) { ctx.push(s); }
    Place(ReadContext& c, std::size_t index) : ctx(c) { ctx.pushIndex(index); }
    ~Place() { ctx.pop(); }
};
} // namespace

/// The entries of one JSON object by key, found in one pass over it (null where absent).
struct SceneReader::Entries {
    // These point into the JSON that was collected, so they are valid only while that document is
    // alive.
    std::array<const Json*, kKeyCount> at{};
    const Json* operator[](Key k) const { return at[k]; }
};

// Suspending here, before any object is created, keeps hooks from running on half-read objects.
// The destructor resumes once, so every other resume in this class needs its own suspend.
SceneReader::SceneReader(World& world, std::string file)
    : world_(world), file_(std::move(file)), scope_(std::make_shared<Scope>()) {
    world_.suspendHooks();
}

SceneReader::~SceneReader() {
    world_.resumeHooks();
}

// Only records the message; the caller decides whether to go on with the next entry or give up on
// this one. The place is left out when the path is empty, as for a document that is not an object.
void SceneReader::error(const std::string& message) {
    std::string p = place();
    errors_.push_back(file_ + ": " + (p.empty() ? "" : p + ": ") + message);
}

// An AssetError becomes a FieldError so that code reading a value has one exception type to catch,
// and the message ends up at the place of the field that named the asset. The next two methods do
// the same.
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

// The caller must have checked that spec holds a text under "ref". Scope, file and place are
// stored now because all three will have changed by the time finish runs; sharing the scope also
// keeps a template's ids alive after readTemplate has gone back to the outer one.
void SceneReader::resolveObject(const Json& spec, std::function<std::string(SceneObject*)> assign) {
    fixups_.push_back({scope_, file_, place(), spec["ref"].get<std::string>(), std::move(assign)});
}

bool SceneReader::readScene(const std::shared_ptr<const Json>& document) {
    // Set before any object is read, because readObject records each new object together with the
    // document that holds its entry.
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
    // True means only that reading went well. References are still unassigned, so finish has to
    // follow. An empty "objects" array is a valid scene.
    return errors_.empty();
}

SceneObject* SceneReader::readTemplate(const Template& tmpl, Transform* parent) {
    // templates_ is the stack of templates being read, outermost first. If A holds B and B holds
    // A, the second A is found here and the chain reads "A > B > A". Using one template twice side
    // by side is fine, since its name is popped in between.
    for (const std::string& open : templates_)
        if (open == tmpl.name()) {
            std::string chain;
            for (const std::string& t : templates_)
                chain += t + " > ";
            error("the template \"" + tmpl.name() + "\" includes itself (" + chain + tmpl.name() +
                  "); a template may not contain an instance of itself");
            return nullptr;
        }
    // Only the first instance over the limit adds an error; later ones return null quietly, so a
    // runaway load does not flood the list.
    if (++instances_ > kMaxInstances) {
        if (instances_ == kMaxInstances + 1)
            error("more than " + std::to_string(kMaxInstances) +
                  " template instances in one load (templates that contain each other many times?)");
        return nullptr;
    }
    templates_.push_back(tmpl.name());
    // File, scope and document describe the JSON being read and must change together: errors name
    // the file, ids go into the scope and records keep the document. All three are put back before
    // the instance's own entries are read.
    std::string savedFile = file_;
    auto savedScope = scope_;
    auto savedDocument = document_;
    document_ = tmpl.root_;
    file_ = tmpl.file();
    // A new scope for each instance lets the same template be placed many times without its ids
    // clashing with each other or with those of the including file.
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

namespace {
/// @return the entries of spec by key; report receives each key that allowed does not hold
template <class Report> SceneReader::Entries collect(const Json& spec, unsigned allowed, Report report) {
    SceneReader::Entries e;
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        const Key k = keyOf(it.key());
        // A known key that is not allowed here is reported but still stored, so a caller may go on
        // to read it. The gathered error fails the load anyway.
        if (k != kKeyCount) e.at[k] = &it.value();
        if (k == kKeyCount || !(allowed & bit(k))) report(it.key());
    }
    return e;
}
} // namespace

SceneObject* SceneReader::readObject(const Json& spec, Transform* parent) {
    if (!spec.is_object()) {
        error("expected an object, found " + jsonKind(spec));
        return nullptr;
    }
    // Comes before the depth and object counts because readInstance keeps its own depth count, and
    // the template's root passes through this method again.
    if (spec.contains("template")) return readInstance(spec, parent);
    // The 65th open level is refused. Every way out after this increment has to undo it, or later
    // siblings would seem deeper than they are.
    if (++depth_ > 64) {
        --depth_;
        error("objects nest deeper than 64 levels");
        return nullptr;
    }
    const SceneReader::Entries e = collect(spec, kObjectKeys, [&](const std::string& key) {
        Place p(*this, key);
        error("unknown entry of an object (expected id, name, active, layer, position, rotation, scale, "
              "survives, components, children)");
    });
    // The name is read ahead of the other entries because createObject needs it. A bad one is
    // reported and the default used, so the rest of the object is still checked.
    std::string name = "Object";
    if (const Json* n = e[kName]) {
        if (n->is_string())
            name = n->get_ref<const std::string&>();
        else {
            Place p(*this, "name");
            error("expected a text, found " + jsonKind(*n));
        }
    }
    // Counted before creation, so no object beyond kMaxObjects is made. As with instances, only
    // the first one over the limit is reported.
    if (++objects_ > kMaxObjects) {
        --depth_;
        if (objects_ == kMaxObjects + 1)
            error("more than " + std::to_string(kMaxObjects) + " objects in one load");
        return nullptr;
    }
    SceneObject& o = world_.createObject(std::move(name), parent);
    // Parents are added before their children, and runHooks hands the list on in this order.
    created_.push_back(&o);
    if (document_) ObjectSources::record(o, document_, spec, file_);
    readObjectBody(o, e, false);
    if (const Json* components = e[kComponents]) {
        Place p(*this, "components");
        readComponents(o, *components, false);
    }
    readChildren(e[kChildren], o);
    --depth_;
    return &o;
}

void SceneReader::readChildren(const Json* children, SceneObject& parent) {
    if (!children) return;
    Place p(*this, "children");
    if (!children->is_array()) {
        error("expected an array of objects, found " + jsonKind(*children));
        return;
    }
    for (std::size_t i = 0; i < children->size(); ++i) {
        Place c(*this, i);
        readObject((*children)[i], &parent.transform());
    }
}

// Shared by plain objects, instances and overrides. Absent entries leave the object as it is,
// which is what lets an override change just the values it lists. isOverride matters for the name
// alone, since a plain object got its name at creation.
void SceneReader::readObjectBody(SceneObject& o, const Entries& e, bool isOverride) {
    if (const Json* id = e[kId]) {
        Place p(*this, "id");
        // A "/" is refused because finish cuts a reference at its first slash, so an id such as
        // "a/b" could never be found. For a repeated id, emplace keeps the first object and the
        // second is reported.
        if (!id->is_string() || id->get_ref<const std::string&>().empty() ||
            id->get_ref<const std::string&>().find('/') != std::string::npos)
            error("expected a non-empty id without \"/\", found " + jsonKind(*id));
        else if (!scope_->emplace(id->get_ref<const std::string&>(), &o).second)
            error("the id \"" + id->get_ref<const std::string&>() + "\" is used twice in this file");
    }
    if (const Json* name = e[kName]; isOverride && name) {
        Place p(*this, "name");
        if (name->is_string())
            o.setName(name->get_ref<const std::string&>());
        else
            error("expected a text, found " + jsonKind(*name));
    }
    if (const Json* active = e[kActive]) {
        Place p(*this, "active");
        if (active->is_boolean())
            o.setActive(active->get<bool>());
        else
            error("expected true or false, found " + jsonKind(*active));
    }
    if (const Json* layer = e[kLayer]) {
        Place p(*this, "layer");
        const Json& l = *layer;
        // The range is tested as a long long before the cast, so 4294967296 is refused instead of
        // wrapping to layer 0.
        if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() < 32)
            o.setLayer(static_cast<int>(l.get<long long>()));
        else if (l.is_string() && Layers::fromName(l.get_ref<const std::string&>()) >= 0)
            o.setLayer(Layers::fromName(l.get_ref<const std::string&>()));
        else
            error("expected a layer name or a number 0..31, found " + jsonKind(l));
    }
    if (const Json* survives = e[kSurvives]) {
        Place p(*this, "survives");
        if (!survives->is_boolean())
            error("expected true or false, found " + jsonKind(*survives));
        else if (survives->get<bool>()) {
            // The test looks at the actual parent, so a template whose root has "survives" set to
            // true loads at the top of a scene but gives an error when placed under another
            // object.
            if (o.transform().parent())
                error("only objects at the top of a scene can survive scene loads");
            else
                world_.dontDestroyOnLoad(o);
        }
    }
    readPose(o, e);
}

void SceneReader::readPose(SceneObject& o, const Entries& e) {
    Transform& t = o.transform();
    // Each entry is read on its own, so one bad entry does not hide the others' errors.
    auto entry = [&](Key key, auto value, auto apply) {
        const Json* spec = e[key];
        if (!spec) return;
        Place p(*this, kKeyNames[key]);
        try {
            // apply runs only if readValue did not throw, so a malformed entry leaves that part of
            // the transform unchanged. The error is added while Place is still open and so names
            // the entry.
            readValue(*spec, value, *this);
            apply(value);
        } catch (const FieldError& err) {
            error(err.what());
        }
    };
    entry(kPosition, glm::vec3(0.0f), [&](const glm::vec3& v) { t.setLocalPosition(v); });
    entry(kRotation, glm::quat(1, 0, 0, 0), [&](const glm::quat& q) { t.setLocalRotation(q); });
    entry(kScale, glm::vec3(1.0f), [&](const glm::vec3& v) { t.setLocalScale(v); });
}

// With overrideExisting, an entry changes a component of that class if the object has one and adds
// one otherwise; without it, each entry adds a new component. A bad entry is reported and skipped,
// and the others are still read.
void SceneReader::readComponents(SceneObject& o, const Json& list, bool overrideExisting) {
    if (!list.is_array()) {
        error("expected an array of components, found " + jsonKind(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Place p(*this, i);
        const Json& c = list[i];
        if (!c.is_object()) {
            error("expected a component {\"type\": \"Class\", \"fields\": {...}}");
            continue;
        }
        const auto typeAt = c.find("type");
        if (typeAt == c.end() || !typeAt->is_string()) {
            error("expected a component {\"type\": \"Class\", \"fields\": {...}}");
            continue;
        }
        const SceneReader::Entries e = collect(c, kComponentKeys, [&](const std::string& key) {
            Place k(*this, key);
            error("unknown entry of a component (expected type, enabled, fields)");
        });
        const std::string& type = typeAt->get_ref<const std::string&>();
        const ClassInfo* info = ClassRegistry::find(type);
        // A class without create passes when overriding, because a component of it may already be
        // on the object; if none is found, the check further down refuses to add one.
        if (!info || (!info->create && !overrideExisting)) {
            Place k(*this, "type");
            error(info ? "\"" + type + "\" is abstract and cannot be placed on an object"
                       : "unknown component class \"" + type + "\"");
            continue;
        }
        Component* target = nullptr;
        if (overrideExisting) {
            // The match is by exact class name and stops at the first hit, so with two components
            // of one class only the first can be overridden.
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
            // The component is attached before its fields are read; with hooks suspended, it can
            // be filled in afterwards.
            target = &o.attach(info->create());
        }
        if (const Json* enabled = e[kEnabled]) {
            Place k(*this, "enabled");
            if (enabled->is_boolean())
                target->setEnabled(enabled->get<bool>());
            else
                error("expected true or false, found " + jsonKind(*enabled));
        }
        if (const Json* fields = e[kFields]) {
            Place k(*this, "fields");
            if (!fields->is_object())
                error("expected an object of fields, found " + jsonKind(*fields));
            else
                readFields(*fields, target, ClassRegistry::allFields(*info), *this, type);
        }
    }
}

// The order matters: the template is read completely in its own scope, then this entry's values,
// its overrides and last its extra children are applied in the scope of the including file.
SceneObject* SceneReader::readInstance(const Json& spec, Transform* parent) {
    const SceneReader::Entries e = collect(spec, kInstanceKeys, [&](const std::string& key) {
        Place p(*this, key);
        error("unknown entry of a template instance (expected template, id, name, active, layer, "
              "position, rotation, scale, survives, overrides, children)");
    });
    // Not null, because readObject comes here only when the spec contains "template".
    const Json& name = *e[kTemplate];
    if (!name.is_string()) {
        Place p(*this, "template");
        error("expected the name of an object template, found " + jsonKind(name));
        return nullptr;
    }
    std::shared_ptr<const Template> tmpl;
    try {
        tmpl = Template::load(name.get_ref<const std::string&>());
    } catch (const AssetError& err) {
        Place p(*this, "template");
        error(err.what());
        return nullptr;
    }
    // Uses the same counter as readObject, so while the template is read the instance takes one
    // level and the template's root another.
    if (++depth_ > 64) {
        --depth_;
        error("templates nest deeper than 64 levels (a template that contains itself?)");
        return nullptr;
    }
    SceneObject* root = readTemplate(*tmpl, parent);
    --depth_;
    // The reason for a null has already been reported. Otherwise readObject has recorded the root
    // against the template's file, and the record below replaces that one, so a clone repeats the
    // overrides too.
    if (!root) return nullptr;
    // A copy of an instance is the instance entry itself (template, overrides and all).
    if (document_) ObjectSources::record(*root, document_, spec, file_);
    // The id given here goes into the including file's scope. An id in the template's root entry
    // stays in the template's scope, so the same object can have a different id in each.
    readObjectBody(*root, e, true);
    if (const Json* overrides = e[kOverrides]) {
        Place p(*this, "overrides");
        const Json& list = *overrides;
        if (!list.is_array())
            error("expected an array of overrides, found " + jsonKind(list));
        else
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Overrides are applied in list order, so when two set the same entry of one
                // object the later value stays.
                Place q(*this, i);
                const Json& ov = list[i];
                if (!ov.is_object()) {
                    error("expected an override object, found " + jsonKind(ov));
                    continue;
                }
                SceneReader::Entries body = collect(ov, kOverrideKeys, [&](const std::string& key) {
                    Place k(*this, key);
                    error("unknown entry of an override (expected object, name, active, layer, position, "
                          "rotation, scale, components)");
                });
                const Json* object = body[kObject];
                const Json* components = body[kComponents];
                static const std::string kRoot;
                const std::string& path =
                    object && object->is_string() ? object->get_ref<const std::string&>() : kRoot;
                Transform* t = root->transform().find(path);
                if (!t) {
                    Place k(*this, "object");
                    error("the template \"" + tmpl->name() + "\" has no object at \"" + path + "\"");
                    continue;
                }
                body.at[kObject] = nullptr;
                body.at[kComponents] = nullptr;
                readObjectBody(t->gameObject(), body, true);
                if (components) {
                    Place k(*this, "components");
                    readComponents(t->gameObject(), *components, true);
                }
            }
    }
    // Read after the overrides, so override paths are looked up before these added children exist.
    readChildren(e[kChildren], *root);
    return root;
}

bool SceneReader::finish() {
    for (auto& f : fixups_) {
        // Only the first part is an id; the rest is a path below that object. "door/hinge/pin"
        // gives head "door" and rest "hinge/pin", while "door" alone leaves rest empty.
        std::string head = f.ref, rest;
        if (auto slash = f.ref.find('/'); slash != std::string::npos) {
            head = f.ref.substr(0, slash);
            rest = f.ref.substr(slash + 1);
        }
        // The lookup uses the scope stored with the reference, not the current one, so a reference
        // inside a template finds the objects of its own instance.
        auto it = f.scope->find(head);
        SceneObject* target = nullptr;
        if (it != f.scope->end()) {
            Transform* t = it->second->transform().find(rest);
            target = t ? &t->gameObject() : nullptr;
        }
        if (!target) {
            // Built by hand because the path that error() would read has been unwound by now; the
            // stored file and place are used instead.
            errors_.push_back(f.file + ": " + f.place + ": the reference \"" + f.ref +
                              "\" names no object in this file" +
                              (rest.empty() ? "" : " (or no child at that path)"));
            continue;
        }
        // An empty text from assign means success; anything else is the reason the target was
        // refused.
        if (std::string err = f.assign(target); !err.empty())
            errors_.push_back(f.file + ": " + f.place + ": " + err);
    }
    fixups_.clear();
    // Covers errors from reading as well, so the load fails even when every reference was
    // resolved.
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

// Call it after finish, so that the hooks find the references already assigned.
void SceneReader::runHooks() {
    world_.resumeHooks();
    world_.runCreationHooks(created_);
    world_.suspendHooks(); // balanced by the destructor
}

} // namespace engine
