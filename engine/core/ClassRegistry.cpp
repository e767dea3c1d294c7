/*
 * Holds the process-wide tables behind class lookup. Entries sit in one deque, and the name and
 * type maps point into it, so a registration must update both. Class ids are a separate numbering
 * that also covers types never registered by name, and they index the hook bits. Flattened field
 * lists are built on demand and dropped whenever a class is added or changed.
 */
#include "engine/core/ClassRegistry.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace engine {
namespace {
struct Tables {
    std::deque<ClassInfo> classes; // stable addresses
    std::map<std::string, ClassInfo*> byName;
    std::map<std::type_index, ClassInfo*> byType;
    std::unordered_map<std::type_index, std::uint32_t> ids; // class ids of every type seen
    std::vector<std::uint8_t> hooks;                        // by class id
    /// allFields of the classes asked about; emptied by every registration and change
    std::unordered_map<const ClassInfo*, std::vector<const FieldInfo*>> allFields;
};
Tables& tables() {
    // Built on first use, so registration works even from static initialisers that run before this
    // file's own.
    static Tables t;
    return t;
}
} // namespace

// The kept lists point into the classes' field vectors, and adding a field may move those
// elements.
void ClassRegistry::changed() {
    tables().allFields.clear();
}

ClassInfo& ClassRegistry::add(ClassInfo info) {
    Tables& t = tables();
    t.allFields.clear();
    auto it = t.byName.find(info.name);
    // Overwriting in place keeps pointers to the entry valid. The type is mapped again because the
    // new entry may be for another C++ type.
    if (it != t.byName.end()) {
        // Registering twice (tests, several entry points) keeps one entry; the newest wins.
        *it->second = std::move(info);
        t.byType[it->second->type] = it->second;
        return *it->second;
    }
    t.classes.push_back(std::move(info));
    ClassInfo* p = &t.classes.back();
    // The keys come from the stored entry, as info has been moved from.
    t.byName[p->name] = p;
    t.byType[p->type] = p;
    return *p;
}

const ClassInfo* ClassRegistry::find(const std::string& name) {
    auto& m = tables().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::find(std::type_index type) {
    auto& m = tables().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

const FieldInfo* ClassRegistry::findField(const ClassInfo& info, const std::string& field) {
    for (const ClassInfo* c = &info; c; c = c->baseName.empty() ? nullptr : find(c->baseName))
        for (const auto& f : c->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const std::vector<const FieldInfo*>& ClassRegistry::allFields(const ClassInfo& info) {
    // The insertion itself marks the class as done, so one without fields is not walked again
    // either.
    auto [kept, fresh] = tables().allFields.try_emplace(&info);
    if (!fresh) return kept->second;
    std::vector<const ClassInfo*> chain;
    // The limit ends the walk if base names form a loop; an unregistered base ends it too, through
    // the null from find.
    for (const ClassInfo* c = &info; c && chain.size() < 32;
         c = c->baseName.empty() ? nullptr : find(c->baseName))
        chain.push_back(c);
    std::vector<const FieldInfo*>& out = kept->second;
    // The chain runs from derived to base, so it is read backwards: C, B, A gives the fields of A,
    // then B, then C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields)
            out.push_back(&f);
    return out;
}

const std::function<void(Component&)>* ClassRegistry::findOperation(const ClassInfo& info,
                                                                    const std::string& op) {
    int depth = 0;
    for (const ClassInfo* c = &info; c && depth < 32;
         c = c->baseName.empty() ? nullptr : find(c->baseName), ++depth) {
        auto it = c->operations.find(op);
        if (it != c->operations.end()) return &it->second;
    }
    return nullptr;
}

bool ClassRegistry::isA(const ClassInfo& info, const std::string& ancestorName) {
    int depth = 0;
    for (const ClassInfo* c = &info; c && depth < 32;
         c = c->baseName.empty() ? nullptr : find(c->baseName), ++depth)
        if (c->name == ancestorName) return true;
    return false;
}

std::uint32_t ClassRegistry::idOf(std::type_index type) {
    Tables& t = tables();
    // The next id is the size of the hooks table, so ids run 0, 1, 2 and each indexes its own
    // entry. For a known type the offered number is ignored.
    auto [it, fresh] = t.ids.try_emplace(type, static_cast<std::uint32_t>(t.hooks.size()));
    // Until its real hooks are noted, a type counts as overriding all of them, so no callback is
    // missed.
    if (fresh) t.hooks.push_back(Component::kAllHooks);
    return it->second;
}

std::uint32_t ClassRegistry::noteHooks(std::type_index type, std::uint8_t hooks) {
    std::uint32_t id = idOf(type);
    tables().hooks[id] = hooks;
    return id;
}

std::uint8_t ClassRegistry::hooksOf(std::uint32_t id) {
    const auto& h = tables().hooks;
    return id < h.size() ? h[id] : static_cast<std::uint8_t>(Component::kAllHooks);
}

std::vector<std::string> ClassRegistry::names() {
    std::vector<std::string> out;
    for (auto& [name, info] : tables().byName)
        out.push_back(name);
    return out;
}

} // namespace engine
