#include "app/WindowModule.h"

#include <dlfcn.h>

#include <system_error>

namespace stickrun {
namespace {

/// The module's entry point, as the module defines it.
using EntryPoint = WindowModule& (*)();

/// @return dlerror()'s text without the file name it starts with (the message names the file already)
std::string loaderReason(const std::filesystem::path& file) {
    const char* error = dlerror();
    std::string reason = error ? error : "unknown error";
    const std::string prefix = file.string() + ": ";
    if (reason.compare(0, prefix.size(), prefix) == 0) reason.erase(0, prefix.size());
    return reason;
}

WindowModule& loadFrom(const std::filesystem::path& file) {
    auto fail = [&](const std::string& reason) {
        return WindowModuleError("cannot open the window module " + file.string() + ": " + reason);
    };
    // An absolute path: the loader opens this file and searches nowhere else.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw fail(loaderReason(file));
    dlerror();
    // The one place the loader's untyped answer becomes the entry point's type.
    auto entry = reinterpret_cast<EntryPoint>(dlsym(library, WindowModule::kEntryPoint));
    if (!entry) throw fail(std::string("it has no entry point ") + WindowModule::kEntryPoint);
    return entry();
}

} // namespace

std::filesystem::path WindowModule::file() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw WindowModuleError(std::string("cannot open the window module ") + kFileName +
                                ": the executable's own path cannot be read (" + ec.message() + ")");
    return self.parent_path() / kFileName;
}

WindowModule& WindowModule::load() {
    static WindowModule& module = loadFrom(file());
    return module;
}

} // namespace stickrun
