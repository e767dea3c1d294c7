#pragma once
// The simple (namespace-free) name of a class, used for messages, state names and runtime-created objects.

#include <string>
#include <string_view>
#include <typeindex>

namespace Zemra {

/// @return the part of a full C++ type name after its last "::" outside template arguments and parentheses
std::string StripNamespace(std::string_view fullName);

/// @return the name the class is registered under, else its C++ name without namespace
std::string SimpleNameOf(std::type_index type);

/// @return the name T is registered under, else its C++ name without namespace. Always T's own name, never
/// that of a base class.
template <class T> std::string SimpleNameOf() {
    return SimpleNameOf(std::type_index(typeid(T)));
}

} // namespace Zemra
