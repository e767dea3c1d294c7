/*
 * Finds a class's short name: the registry is asked first, and an unregistered class has its
 * type_info name made readable and its namespaces cut off.
 */
#include "game/core/SimpleName.h"

#include "engine/core/ClassRegistry.h"

#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace Zemra {
namespace {

std::string Demangle(const char* name) {
#if defined(__GNUG__)
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it has to be released with std::free.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable) return readable.get();
#endif
    // Also reached when demangling fails; the raw name is then used.
    std::string_view view(name);
    for (std::string_view prefix : {"class ", "struct "})
        if (view.starts_with(prefix)) view.remove_prefix(prefix.size());
    return std::string(view);
}

} // namespace

// Only a "::" at depth 0 moves the start, so "A::B<C::D>" gives "B<C::D>". A name without one is
// returned whole.
std::string StripNamespace(std::string_view fullName) {
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(fullName.substr(start));
}

std::string SimpleNameOf(std::type_index type) {
    if (const engine::ClassInfo* info = engine::ClassRegistry::find(type)) return info->name;
    return StripNamespace(Demangle(type.name()));
}

} // namespace Zemra
