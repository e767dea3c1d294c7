/*
 * Turns parsed JSON into typed values and runs the event lists configured that way. The value
 * readers throw FieldError without knowing where they are in the asset; readFields and the event
 * list reader catch it per field or entry and hand the text to the ReadContext, whose path names
 * the place. Object references go through readObjectRef, which leaves finding the object to the
 * context and receives the result through a callback. Class and operation names are checked
 * against ClassRegistry while reading and looked up again on invoke.
 */
#include "engine/core/Reflect.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/EventList.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Utf8.h"

#include <cmath>

namespace engine {

// Joins the first depth_ parts of the path. Names are separated by dots, but an index attaches
// directly: "entries", "[2]", "target" becomes "entries[2].target".
std::string ReadContext::place() const {
    std::string out;
    for (std::size_t i = 0; i < depth_; ++i) {
        const std::string& s = path_[i];
        if (!out.empty() && s[0] != '[') out += '.';
        out += s;
    }
    return out;
}

void ReadContext::pushIndex(std::size_t i) {
    // Room for the 20 digits of the largest 64-bit index and both brackets; the text is built
    // backwards from the end, so no terminator is needed.
    char text[24];
    char* at = text + sizeof text;
    *--at = ']';
    // The body runs at least once, so index 0 gives "[0]" and not "[]".
    do {
        *--at = static_cast<char>('0' + i % 10);
        i /= 10;
    } while (i > 0);
    *--at = '[';
    push(std::string_view(at, static_cast<std::size_t>(text + sizeof text - at)));
}

std::string indexPlace(std::size_t i) {
    return std::string("[").append(std::to_string(i)).append("]");
}

// Describes a found value for the "found ..." half of an error message. Scalars show their
// content, while arrays show only their size and objects only their kind, which keeps messages
// short.
std::string jsonKind(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return v.get<bool>() ? "true" : "false";
    case Json::value_t::string:
        return "the text \"" + Utf8::printable(v.get<std::string>()) + "\"";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "the number " + v.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::array:
        return "an array of " + std::to_string(v.size());
    case Json::value_t::object:
        return "an object";
    default:
        return "a value";
    }
}

// Goes by the keys in the JSON, not by the known fields, so a field the asset leaves out keeps the
// value the object already had.
void readFields(const Json& json, void* object, const std::vector<const FieldInfo*>& fields, ReadContext& ctx,
                const std::string& owner) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo* f : fields)
            if (f->name == it.key()) field = f;
        ctx.push(it.key());
        if (!field) {
            std::string known;
            for (const FieldInfo* f : fields)
                known += (known.empty() ? "" : ", ") + f->name;
            ctx.error("unknown field \"" + it.key() + "\" of " + owner +
                      " (known: " + (known.empty() ? "none" : known) + ")");
        } else {
            // Catching here, inside the loop, ties the error to the key just pushed and lets the
            // following keys be read. Exceptions other than FieldError pass through to the caller.
            try {
                field->read(object, it.value(), ctx);
            } catch (const FieldError& e) {
                ctx.error(e.what());
            }
        }
        ctx.pop();
    }
}

long long readWholeNumber(const Json& j, long long lowest, unsigned long long highest) {
    auto range = [&] { return fmt::format("a whole number from {} to {}", lowest, highest); };
    // This test comes first because is_number_integer is also true for unsigned values, and
    // reading one above the signed range as long long would change it.
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() > highest)
            throw FieldError("expected " + range() + ", found " + jsonKind(j));
        return static_cast<long long>(j.get<unsigned long long>());
    }
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        // The sign is tested before the cast: -1 as unsigned would be 18446744073709551615 and
        // would fail against any smaller upper limit.
        if (v < lowest || (v >= 0 && static_cast<unsigned long long>(v) > highest))
            throw FieldError("expected " + range() + ", found " + jsonKind(j));
        return v;
    }
    if (j.is_number_float()) {
        // A float in the file ("3.0", "1e3") is fine when it is whole and within the range; the test
        // is made in doubles, so the conversion below is always defined.
        const double v = j.get<double>();
        // Infinity equals its own floor, so the finite test is needed besides the comparison.
        if (!std::isfinite(v) || v != std::floor(v))
            throw FieldError("expected a whole number, found " + jsonKind(j));
        // The upper bound is exclusive at highest + 1: for 4294967295 the value 4294967295.0
        // passes and 4294967296.0 does not. For the largest long long the limit rounds to 2^63,
        // which is then still rejected.
        if (v < static_cast<double>(lowest) || v >= static_cast<double>(highest) + 1.0)
            throw FieldError("expected " + range() + ", found " + jsonKind(j));
        return static_cast<long long>(v);
    }
    throw FieldError("expected a whole number, found " + jsonKind(j));
}

double readFiniteDouble(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number, found " + jsonKind(j));
    const double v = j.get<double>();
    if (!std::isfinite(v)) throw FieldError("expected a finite number, found " + jsonKind(j));
    return v;
}

float readFiniteFloat(const Json& j) {
    const double v = readFiniteDouble(j);
    // Compared as doubles before narrowing, since converting a double beyond the float range is
    // undefined. 1e39 is a valid double but is refused here.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throw FieldError("expected a number within the range of a float (about ±3.4e38), found " +
                         jsonKind(j));
    return static_cast<float>(v);
}

// Writes one float per array element, so out needs room for maxCount values. With fewer elements
// the rest of out keeps its contents, which lets callers preset defaults; after an error the
// elements before the bad one are already written.
void readFloats(const Json& j, float* out, int minCount, int maxCount, const char* expected) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
        throw FieldError(std::string("expected ") + expected + ", found " + jsonKind(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            throw FieldError(std::string("expected ") + expected + ", found " + jsonKind(j[i]) + " at [" +
                             std::to_string(i) + "]");
        try {
            out[i] = readFiniteFloat(j[i]);
        } catch (const FieldError& e) {
            // Rethrown with the index added, because readFiniteFloat sees only the single number.
            throw FieldError(std::string(e.what()) + " at [" + std::to_string(i) + "]");
        }
    }
}

// Maps each pair of hex digits to 0..1 by dividing by 255; alpha is 1 when left out. "#ff8000"
// gives (1, 128/255 or about 0.502, 0, 1). The leading # is optional and both letter cases work.
glm::vec4 parseHexColor(const std::string& text) {
    std::string h = text;
    if (!h.empty() && h[0] == '#') h = h.substr(1);
    auto bad = [&] {
        return FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + text + "\"");
    };
    if (h.size() != 6 && h.size() != 8) throw bad();
    // Each character is checked first because std::stoi would accept a pair such as "+f" and stop
    // early at one such as "1g".
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw bad();
    auto byte = [&](int i) { return std::stoi(h.substr(i, 2), nullptr, 16) / 255.0f; };
    return {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
}

// The angles go into a local first, so out keeps its old rotation when reading fails.
void Codec<glm::quat>::read(const Json& j, glm::quat& out, ReadContext&) {
    glm::vec3 e;
    readFloats(j, &e.x, 3, 3, "Euler angles in degrees [x, y, z]");
    out = eulerToQuat(e);
}

// ---- references ---------------------------------------------------------------------------------

std::string classNameOf(std::type_index type) {
    // Transform has its own fallback for when the registry does not find it; any other
    // unregistered type gets the implementation's own type name, which is fit for messages only.
    if (const ClassInfo* info = ClassRegistry::find(type)) return info->name;
    if (type == typeid(Transform)) return "Transform";
    return type.name();
}

// Both null and {"ref": null} mean no object and call assign(nullptr) at once, ignoring the text
// it returns. An id is passed on to the context together with the callback, so whatever assign
// captures must stay valid until the context has called it.
void readObjectRef(const Json& j, ReadContext& ctx, std::function<std::string(SceneObject*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_object() || !j.contains("ref"))
        throw FieldError("expected a reference {\"ref\": \"id\"} or null, found " + jsonKind(j));
    if (j["ref"].is_null()) {
        assign(nullptr);
        return;
    }
    if (!j["ref"].is_string())
        throw FieldError("expected \"ref\" to be an object id, found " + jsonKind(j["ref"]));
    ctx.resolveObject(j, std::move(assign));
}

// ---- event lists --------------------------------------------------------------------------------

void Codec<EventList>::read(const Json& j, EventList& out, ReadContext& ctx) {
    if (!j.is_array())
        throw FieldError("expected an event list (an array of {target, component, operation}), found " +
                         jsonKind(j));
    out.entries().clear();
    // The full size is set before the loop because each callback below captures a pointer to its
    // entry; growing the vector step by step could move entries already captured.
    out.entries().resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.pushIndex(i);
        const Json& e = j[i];
        EventList::Entry* entry = &out.entries()[i];
        try {
            if (!e.is_object() || !e.contains("target") || !e.contains("component") ||
                !e.contains("operation"))
                throw FieldError("expected {\"target\": {\"ref\": \"id\"}, \"component\": \"Class\", "
                                 "\"operation\": \"Name\"}");
            if (!e["component"].is_string() || !e["operation"].is_string())
                throw FieldError("expected \"component\" and \"operation\" to be texts");
            entry->component = e["component"].get<std::string>();
            entry->operation = e["operation"].get<std::string>();
            // Checking both names now reports a misspelt class or operation with its place in the
            // asset, before the target is even looked at. An entry failing here stays in the list
            // without a target, so invoke logs and skips it.
            const ClassInfo* info = ClassRegistry::find(entry->component);
            if (!info) throw FieldError("unknown component class \"" + entry->component + "\"");
            if (!ClassRegistry::findOperation(*info, entry->operation))
                throw FieldError(entry->component + " has no operation \"" + entry->operation + "\"");
            ctx.push("target");
            readObjectRef(e["target"], ctx, [entry](SceneObject* o) -> std::string {
                entry->target = Ref<SceneObject>(o);
                return {};
            });
            ctx.pop();
        } catch (const FieldError& err) {
            ctx.error(err.what());
        }
        ctx.pop();
    }
}

void EventList::invoke() const {
    for (const Entry& e : entries_) {
        SceneObject* o = e.target.get();
        if (!o) {
            Log::error(fmt::format("Event target of {}.{} is missing; skipped", e.component, e.operation));
            continue;
        }
        Component* target = nullptr;
        // typeid on the dereferenced component gives its most derived class, and isA then accepts
        // the entry's class or a base of it. The search stops at the first match, so a second
        // component of the same class is not called.
        for (const auto& c : o->components())
            if (!c->isDestroyed())
                if (const ClassInfo* info = ClassRegistry::find(typeid(*c));
                    info && ClassRegistry::isA(*info, e.component)) {
                    target = c.get();
                    break;
                }
        if (!target) {
            Log::error(fmt::format("\"{}\" has no {} for the event operation {}", o->name(), e.component,
                                   e.operation));
            continue;
        }
        // Looked up from the component's actual class, not the class named in the entry. The info
        // cannot be null, as the search above accepted only components with one.
        const ClassInfo* info = ClassRegistry::find(typeid(*target));
        const auto* fn = ClassRegistry::findOperation(*info, e.operation);
        if (!fn) {
            Log::error(fmt::format("{} has no operation \"{}\"", e.component, e.operation));
            continue;
        }
        World::guard(*target, e.operation.c_str(), [&] { (*fn)(*target); });
    }
    // Runs over a copy, since a listener may add or remove listeners and so invalidate iterators
    // into the member. One removed during the run is therefore still called this time.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        try {
            // An empty callback throws std::bad_function_call, which the first handler logs like
            // any other standard exception.
            l.callback();
        } catch (const std::exception& ex) {
            Log::error(fmt::format("Exception in an event listener: {}", ex.what()));
        } catch (...) {
            // Like the configured entries: whatever a listener throws, the others still run.
            Log::error("Unknown exception in an event listener");
        }
    }
}

} // namespace engine
