#pragma once
// One key of a store with its typed value, as listed by SaveStore::entries().

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

/// The kinds of value a store holds; the order matches the alternatives of StoredValue.
enum class StoredType { Int, Float, Bool, Text };

/// A stored value: integers are kept as 64 bits, floats as doubles.
using StoredValue = std::variant<std::int64_t, double, bool, std::string>;

/// @return the name the store file uses for the type: "int", "float", "bool" or "text"
constexpr const char* storedTypeName(StoredType type) {
    switch (type) {
    case StoredType::Int:
        return "int";
    case StoredType::Float:
        return "float";
    case StoredType::Bool:
        return "bool";
    case StoredType::Text:
        return "text";
    }
    return "?";
}

/// A key and its value.
struct StoredEntry {
    std::string key;   ///< the text key (entries() sorts by it, byte order)
    StoredValue value; ///< the value with its type

    /// @return the kind of value held
    StoredType type() const { return static_cast<StoredType>(value.index()); }

    /// @return true when key, type and value are all equal
    bool operator==(const StoredEntry&) const = default;
};

} // namespace engine
