#pragma once
// Reading fields of components, records and settings assets from JSON assets.
//
// A type is readable when a Codec<T> exists: built-ins (numbers, bool, text, glm vectors, colours,
// rotations), enums with EnumNames<E>, std::vector of readable types, records with a static
// `describe(Fields<T>&)`, references (Ref<T>), settings assets (SettingsRef<T>), templates
// (TemplateRef) and event lists; layer masks read through engine/core/LayerMask.h.

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class SceneObject;
class Component;
class Template;

/// A value of the wrong shape; the loader adds the file and place.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a codec may ask of the loader. Implemented by the scene loader.
class ReadContext {
  public:
    virtual ~ReadContext() = default;
    /// Resolve an object reference once every object of the file exists; assign receives null for
    /// {"ref": null}. Unknown targets are errors reported by the loader.
    /// assign returns an error text when the object does not fit (empty when it does).
    virtual void resolveObject(const Json& spec, std::function<std::string(SceneObject*)> assign) = 0;
    /// @return the settings asset (loaded once per process) or throws FieldError
    virtual std::shared_ptr<void> settingsAsset(const std::string& name, std::type_index type) = 0;
    /// @return the object template or throws FieldError
    virtual std::shared_ptr<const Template> templateAsset(const std::string& name) = 0;
    /// @return a path inside the assets folder for this asset name, or throws FieldError
    virtual std::string assetPath(const std::string& name) = 0;
    /// Report an error at the current place without stopping.
    virtual void error(const std::string& message) = 0;
    /// Enter a place for error messages ("objects[2].components[0].fields._speed"); a segment that
    /// starts with "[" joins without a dot.
    void push(std::string_view segment) {
        // The segments' strings stay for the next place entered at this depth, so a load that enters
        // and leaves thousands of places allocates only for its deepest ones.
        if (depth_ == path_.size()) path_.emplace_back();
        path_[depth_++].assign(segment);
    }
    /// Enter the place of an array element ("[i]").
    void pushIndex(std::size_t i);
    /// Leave the place entered last.
    void pop() { --depth_; }
    /// @return the current place ("objects[2].fields._speed"; empty at the top)
    std::string place() const;

  private:
    std::vector<std::string> path_; ///< the first depth_ are the place
    std::size_t depth_ = 0;
};

/// Reads a T from JSON: `static void read(const Json&, T&, ReadContext&)`, throwing FieldError for a
/// value of the wrong shape. Only the specialisations below (and those of other headers) exist.
template <class T, class Enable = void> struct Codec;

/// @return a short description of a JSON value's kind, for messages
std::string jsonKind(const Json& value);

/// @return the place of an array element in messages: "[i]"
std::string indexPlace(std::size_t i);

/// Read a value with its codec; type errors throw FieldError.
template <class T> void readValue(const Json& json, T& out, ReadContext& ctx) {
    Codec<T>::read(json, out, ctx);
}

/// One readable field of a class or record.
struct FieldInfo {
    std::string name; ///< the key in assets
    /// Read the value into the field of object (an Owner*); throws FieldError like the codec.
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
};

/// @return the field of Owner read with the codec of M
template <class Owner, class M> FieldInfo makeField(std::string name, M Owner::*member) {
    return FieldInfo{std::move(name), [member](void* object, const Json& value, ReadContext& ctx) {
                         readValue(value, static_cast<Owner*>(object)->*member, ctx);
                     }};
}

/// Fields of a plain record, declared in its static describe(Fields<T>&).
template <class T> class Fields {
  public:
    /// Declare a field under its asset key. @return this, for chaining
    template <class M> Fields& field(std::string name, M T::*member) {
        fields.push_back(makeField<T>(std::move(name), member));
        return *this;
    }
    std::vector<FieldInfo> fields; ///< in declaration order
};

/// Read a JSON object into fields: every key must be a known field. Errors are reported through
/// ctx.error per key (an unknown key names owner) and the other keys are still read; nothing throws.
void readFields(const Json& json, void* object, const std::vector<const FieldInfo*>& fields, ReadContext& ctx,
                const std::string& owner);

/// @return the fields of the record T, from its static describe(Fields<T>&), built once
template <class T> const std::vector<const FieldInfo*>& recordFields() {
    static const std::vector<FieldInfo> storage = [] {
        Fields<T> f;
        T::describe(f);
        return f.fields;
    }();
    static const std::vector<const FieldInfo*> pointers = [] {
        std::vector<const FieldInfo*> p;
        for (const auto& f : storage)
            p.push_back(&f);
        return p;
    }();
    return pointers;
}

/// Names of an enum's values for assets: specialise with `static std::vector<std::pair<const char*, E>>
/// values()`.
template <class E> struct EnumNames;

/// A settings asset referenced by name ("resources/BoxHealth").
template <class T> struct SettingsRef {
    std::shared_ptr<T> asset; ///< shared by every reference to the same asset; null for none
    std::string name;         ///< as written in the asset
    /// @return the asset, or null
    T* get() const { return asset.get(); }
    /// @return the asset (null for none: check first)
    T* operator->() const { return asset.get(); }
    /// @return true when an asset is referenced
    explicit operator bool() const { return static_cast<bool>(asset); }
};

/// An object template referenced by name ("templates/StickPiece").
struct TemplateRef {
    std::shared_ptr<const Template> asset; ///< null for none
    std::string name;                      ///< as written in the asset
    /// @return true when a template is referenced
    explicit operator bool() const { return static_cast<bool>(asset); }
};

// ---- codecs -------------------------------------------------------------------------------------

/// true or false; anything else throws FieldError.
template <> struct Codec<bool> {
    static void read(const Json& j, bool& out, ReadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, found " + jsonKind(j));
        out = j.get<bool>();
    }
};

/// @return the number as a whole number within [lowest, highest]; FieldError naming the range otherwise
long long readWholeNumber(const Json& j, long long lowest, unsigned long long highest);
/// @return the number as a finite float; FieldError when it is not a number or beyond the float range
float readFiniteFloat(const Json& j);
/// @return the number as a finite double; FieldError when it is not a number
double readFiniteDouble(const Json& j);

/// Numbers: integers take whole numbers only (2.0 counts as 2); anything else throws FieldError.
template <class T> struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const Json& j, T& out, ReadContext&) {
        if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) <= sizeof(long long));
            out = static_cast<T>(
                readWholeNumber(j, static_cast<long long>(std::numeric_limits<T>::lowest()),
                                static_cast<unsigned long long>(std::numeric_limits<T>::max())));
        } else if constexpr (std::is_same_v<T, float>) {
            out = readFiniteFloat(j);
        } else {
            out = static_cast<T>(readFiniteDouble(j));
        }
    }
};

/// Texts; anything else throws FieldError.
template <> struct Codec<std::string> {
    static void read(const Json& j, std::string& out, ReadContext&) {
        if (!j.is_string()) throw FieldError("expected a text, found " + jsonKind(j));
        out = j.get<std::string>();
    }
};

/// Read an array of minCount..maxCount numbers into out; anything else throws FieldError saying
/// "expected EXPECTED, found ...".
void readFloats(const Json& j, float* out, int minCount, int maxCount, const char* expected);

/// Vectors of 2 or 3 numbers; colours (vec4) as 3 or 4 numbers (alpha 1 when left out) or a hex text.
/// Anything else throws FieldError.
template <int N> struct Codec<glm::vec<N, float, glm::defaultp>> {
    static void read(const Json& j, glm::vec<N, float, glm::defaultp>& out, ReadContext&) {
        if constexpr (N == 4) {
            // Colours: [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
            if (j.is_string()) {
                out = parseColor(j.get<std::string>());
                return;
            }
            glm::vec4 v(0, 0, 0, 1);
            readFloats(j, &v.x, 3, 4, "an array of 3 or 4 numbers or a \"#rrggbb\" colour");
            out = v;
        } else {
            readFloats(j, &out.x, N, N, N == 2 ? "an array of 2 numbers" : "an array of 3 numbers");
        }
    }
    /// @return the colour of a "#rrggbb" or "#rrggbbaa" text; throws FieldError otherwise
    static glm::vec4 parseColor(const std::string& text);
};
/// @return the colour of a "#rrggbb" or "#rrggbbaa" text; throws FieldError otherwise
glm::vec4 parseHexColor(const std::string& text);
template <int N> glm::vec4 Codec<glm::vec<N, float, glm::defaultp>>::parseColor(const std::string& text) {
    return parseHexColor(text);
}

/// Rotations: Euler angles in degrees [x, y, z]; anything else throws FieldError.
template <> struct Codec<glm::quat> { static void read(const Json& j, glm::quat& out, ReadContext& ctx); };

/// Enums by name (or by number); an unknown one throws FieldError listing the names.
template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json& j, E& out, ReadContext&) {
        const auto values = EnumNames<E>::values();
        if (j.is_string()) {
            for (const auto& [name, value] : values)
                if (j.get<std::string>() == name) {
                    out = value;
                    return;
                }
        } else if (j.is_number_integer() &&
                   (!j.is_number_unsigned() ||
                    j.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX))) {
            for (const auto& [name, value] : values)
                if (static_cast<long long>(value) == j.get<long long>()) {
                    out = value;
                    return;
                }
        }
        std::string list;
        for (const auto& [name, value] : values)
            list += (list.empty() ? "" : ", ") + std::string(name);
        throw FieldError("expected one of " + list + ", found " +
                         (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonKind(j)));
    }
};

/// Arrays: every element is read; a bad element is reported at its index ("[2]") and the others are
/// still read. A value that is no array throws FieldError.
template <class T> struct Codec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array, found " + jsonKind(j));
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.pushIndex(i);
            try {
                readValue(j[i], out[i], ctx);
            } catch (const FieldError& e) {
                ctx.error(e.what());
            }
            ctx.pop();
        }
    }
};

/// True for records with a static describe(Fields<T>&).
template <class T, class = void> struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::describe(std::declval<Fields<T>&>()))>> : std::true_type {};

/// Records: a JSON object read field by field (see readFields); another kind throws FieldError.
template <class T> struct Codec<T, std::enable_if_t<HasDescribe<T>::value>> {
    static void read(const Json& j, T& out, ReadContext& ctx) {
        if (!j.is_object()) throw FieldError("expected an object, found " + jsonKind(j));
        readFields(j, &out, recordFields<T>(), ctx, "this record");
    }
};

/// Object references: {"ref": "id"} or {"ref": "id/Child/Path"}; null or {"ref": null} for none.
/// A component reference takes the first component of that type on the object. The target is assigned
/// once every object of the file exists; a bad shape throws FieldError, an unknown target is reported
/// by the loader.
void readObjectRef(const Json& j, ReadContext& ctx, std::function<std::string(SceneObject*)> assign);
/// @return the registered class name of T, or a readable C++ name
std::string classNameOf(std::type_index type);
/// @return pick(object): the component a reference to object stands for, or null
Component* findComponentOf(SceneObject& object, const std::function<Component*(SceneObject&)>& pick);

/// References to objects or components (see readObjectRef); an object without a T is an error.
template <class T> struct Codec<Ref<T>> {
    static void read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        Ref<T>* target = &out;
        readObjectRef(j, ctx, [target](SceneObject* o) -> std::string {
            if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(o);
            } else {
                T* c = o ? pick(*o) : nullptr;
                *target = Ref<T>(c);
                if (o && !c) return "the object \"" + objectName(*o) + "\" has no " + classNameOf(typeid(T));
            }
            return {};
        });
    }
    /// @return the first T on the object, or null
    static T* pick(SceneObject& o);
    /// @return the object's name, for messages
    static std::string objectName(SceneObject& o);
};

/// Settings assets by name ("resources/BoxHealth"); null for none. A name that does not load throws
/// FieldError.
template <class T> struct Codec<SettingsRef<T>> {
    static void read(const Json& j, SettingsRef<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) throw FieldError("expected the name of a settings asset, found " + jsonKind(j));
        out.name = j.get<std::string>();
        out.asset = std::static_pointer_cast<T>(ctx.settingsAsset(out.name, typeid(T)));
    }
};

/// Object templates by name ("templates/StickPiece"); null for none. A name that does not load throws
/// FieldError.
template <> struct Codec<TemplateRef> {
    static void read(const Json& j, TemplateRef& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) throw FieldError("expected the name of an object template, found " + jsonKind(j));
        out.name = j.get<std::string>();
        out.asset = ctx.templateAsset(out.name);
    }
};

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T> T* Codec<Ref<T>>::pick(SceneObject& o) {
    return o.template getComponent<T>();
}
template <class T> std::string Codec<Ref<T>>::objectName(SceneObject& o) {
    return o.name();
}
} // namespace engine
