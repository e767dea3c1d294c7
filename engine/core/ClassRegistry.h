#pragma once
// Registry of component and settings classes by name: factories, fields read from assets, and
// named operations (invoke-by-name and event lists use the same registry).

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

/// What the registry knows of one class.
struct ClassInfo {
    std::string name;                                      ///< the name scene and settings files use
    std::string baseName;                                  ///< registered base class, or empty
    std::function<std::unique_ptr<Component>()> create;    ///< null for abstract classes and settings
    std::function<std::shared_ptr<void>()> createSettings; ///< a new default object; settings only
    std::vector<FieldInfo> fields;                         ///< own fields, in declaration order
    /// Own named operations by name; each calls the operation on a component of this class.
    std::map<std::string, std::function<void(Component&)>> operations;
    std::type_index type = typeid(void); ///< the C++ type registered under this name
    bool isSettings = false;             ///< true for settings asset classes (SettingsBuilder)
};

/// The process-wide table of registered classes (static only; entries live until the process ends, so
/// the pointers it returns stay valid). Lookups through bases follow baseName by name; allFields,
/// findOperation and isA stop after 32 levels.
class ClassRegistry {
  public:
    /// @return the class registered under this name, or null
    static const ClassInfo* find(const std::string& name);
    /// @return the class registered for this C++ type, or null
    static const ClassInfo* find(std::type_index type);
    /// @return the field of the class or one of its registered bases (the class's own first), or null
    static const FieldInfo* findField(const ClassInfo& info, const std::string& field);
    /// @return every field of the class and its bases, bases first (kept per class until the next
    /// registration or change of a class)
    static const std::vector<const FieldInfo*>& allFields(const ClassInfo& info);
    /// Note that a registered class changed (its base, fields or operations): lists kept are made again.
    static void changed();
    /// @return the operation of the class or, failing that, of the nearest base that has it; or null
    static const std::function<void(Component&)>* findOperation(const ClassInfo& info, const std::string& op);
    /// @return true when `info` is `ancestorName` or derives from it
    static bool isA(const ClassInfo& info, const std::string& ancestorName);
    /// @return every registered class name, sorted by byte order
    static std::vector<std::string> names();

    /// Register a class; a name registered before is replaced by the new entry (the newest wins).
    /// @return the stored entry, at an address that stays valid
    static ClassInfo& add(ClassInfo info);

    /// @return the class id of a C++ type: a small number, the same for the whole process, given to
    ///         every type on first sight, registered by name or not (type checks and hook lists use it)
    static std::uint32_t idOf(std::type_index type);
    /// Note which hooks (Component::HookBits) the type overrides. @return its class id
    static std::uint32_t noteHooks(std::type_index type, std::uint8_t hooks);
    /// @return the hooks noted for the class id (every hook when none were noted)
    static std::uint8_t hooksOf(std::uint32_t id);
};

/// Fluent registration: ClassBuilder<Player>("Player").base("Unit").field("_piecesFolder",
/// &Player::_piecesFolder)
template <class T> class ClassBuilder {
  public:
    /// Register T under name. A factory is set only for default-constructible, non-abstract components
    /// and when abstract is false; without one, scene files cannot add the class to an object.
    explicit ClassBuilder(std::string name, bool abstract = false) {
        ClassInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>) {
            if (!abstract) info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        if constexpr (std::is_base_of_v<Component, T>) classIdOf<T>();
        info_ = &ClassRegistry::add(std::move(info));
    }
    /// Name the registered base class whose fields and operations T inherits (looked up by name on use).
    ClassBuilder& base(std::string name) {
        info_->baseName = std::move(name);
        ClassRegistry::changed();
        return *this;
    }
    /// Add a field that scene files set by name, read into member with its Codec.
    template <class M> ClassBuilder& field(std::string name, M T::*member) {
        info_->fields.push_back(makeField<T>(std::move(name), member));
        ClassRegistry::changed();
        return *this;
    }
    /// Add a field with custom reading (for properties).
    ClassBuilder& field(FieldInfo info) {
        info_->fields.push_back(std::move(info));
        ClassRegistry::changed();
        return *this;
    }
    /// Add a named operation calling method; a name added before is replaced.
    ClassBuilder& operation(std::string name, void (T::*method)()) {
        info_->operations[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        ClassRegistry::changed();
        return *this;
    }
    /// Add a named operation calling fn with the component; a name added before is replaced.
    ClassBuilder& operation(std::string name, std::function<void(T&)> fn) {
        info_->operations[std::move(name)] = [fn](Component& c) { fn(static_cast<T&>(c)); };
        ClassRegistry::changed();
        return *this;
    }

  private:
    ClassInfo* info_;
};

/// Registration of a settings asset class (plain data, loaded from assets/resources).
template <class T> class SettingsBuilder {
  public:
    /// Register T under name as a settings class; T must be default-constructible.
    explicit SettingsBuilder(std::string name) {
        ClassInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        info.isSettings = true;
        info.createSettings = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        info_ = &ClassRegistry::add(std::move(info));
    }
    /// Add a field that settings files set by name, read into member with its Codec.
    template <class M> SettingsBuilder& field(std::string name, M T::*member) {
        info_->fields.push_back(makeField<T>(std::move(name), member));
        ClassRegistry::changed();
        return *this;
    }

  private:
    ClassInfo* info_;
};

} // namespace engine
