#include "engine/scene/Assets.h"

#include "engine/core/ClassRegistry.h"
#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "engine/log/Utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <string_view>

#ifndef STICKRUN_DEFAULT_ASSETS_DIR
#define STICKRUN_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path& rootPath() {
    static fs::path p = STICKRUN_DEFAULT_ASSETS_DIR;
    return p;
}
/// The assets folder as the file system sees it, once worked out for the root of that time.
struct ResolvedRoot {
    fs::path root;     ///< the root it was worked out for
    fs::path resolved; ///< empty until worked out for an existing folder
};
ResolvedRoot& resolvedRootCache() {
    static ResolvedRoot r;
    return r;
}
/// Folders below the resolved root found to be folders and no links, so that the next name in them
/// looks at its own file only (a scene load resolves a hundred names in a few folders); emptied
/// with the root.
std::set<std::string, std::less<>>& plainFolders() {
    static std::set<std::string, std::less<>> folders;
    return folders;
}
} // namespace

void Assets::setRoot(const fs::path& root) {
    rootPath() = root;
    resolvedRootCache() = {};
    plainFolders().clear();
}
const fs::path& Assets::root() {
    return rootPath();
}

namespace {
/// @return true when path lies inside root, compared part by part (so "assets-x" is not inside "assets")
bool isInside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root.end()) break; // a root written with a trailing "/"
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

/// @return the part of file below the root when file is the root as written, "/" and parts that are
/// neither empty, "." nor ".." (as every resolved name is); empty otherwise, and the caller then works
/// it out part by part
std::string_view plainBelowRoot(const fs::path& file) {
    const std::string& f = file.native();
    const std::string& r = rootPath().native();
    std::size_t n = r.size();
    if (n == 0 || f.size() <= n || f.compare(0, n, r) != 0) return {};
    if (r.back() != '/') {
        if (f[n] != '/') return {};
        ++n;
    }
    const std::string_view rest = std::string_view(f).substr(n);
    for (std::size_t start = 0;;) {
        const std::size_t slash = rest.find('/', start);
        const std::string_view part =
            rest.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return {};
        if (slash == std::string_view::npos) return rest;
        start = slash + 1;
    }
}

/// @return the assets folder as the file system sees it (links followed); kept once the folder exists
fs::path resolvedRoot() {
    ResolvedRoot& cache = resolvedRootCache();
    if (!cache.resolved.empty() && cache.root == rootPath()) return cache.resolved;
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(rootPath(), ec), ec);
    if (ec) resolved = fs::absolute(rootPath(), ec).lexically_normal();
    if (fs::is_directory(resolved, ec)) cache = {rootPath(), resolved};
    return resolved;
}
} // namespace

fs::path Assets::resolve(const std::string& name, const std::string& extension) {
    auto refuse = [&](const std::string& why) {
        return AssetError("asset name \"" + Utf8::printable(name) + "\" " + why +
                          "; names are relative paths inside assets/");
    };
    if (name.empty()) throw refuse("is empty");
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == '\\' || c == ':')
            throw refuse("has a character that names may not hold");
    fs::path rel(name);
    if (rel.is_absolute() || name[0] == '/') throw refuse("is absolute");
    for (const auto& part : rel) {
        if (part == ".." || part == ".") throw refuse("steps outside its folder");
        if (part.native().size() > 255) throw refuse("has a part longer than 255 bytes");
    }
    if (!rel.has_extension() && !extension.empty()) rel += extension;
    return checkInside(rootPath() / rel, name);
}

namespace {
/// @return true when no part of below (a relative path of plain parts) is a link, looked at from the
/// resolved root one status a part; parts from the first missing one on are taken as written. Folders
/// found plain are kept, so the next name in them looks at its own file only.
bool noLinkBelowResolvedRoot(std::string_view below) {
    std::error_code ec;
    std::string at = resolvedRoot().native();
    for (std::size_t start = 0;;) {
        const std::size_t slash = below.find('/', start);
        if (at.empty() || at.back() != '/') at += '/';
        at += below.substr(start, slash == std::string_view::npos ? slash : slash - start);
        const bool folder = slash != std::string_view::npos;
        if (!folder || !plainFolders().count(at)) {
            const fs::file_status status = fs::symlink_status(at, ec);
            if (ec || status.type() == fs::file_type::not_found) return true; // the rest is missing
            if (fs::is_symlink(status)) return false;
            if (folder && fs::is_directory(status)) plainFolders().insert(at);
        }
        if (!folder) return true;
        start = slash + 1;
    }
}
} // namespace

fs::path Assets::checkInside(const fs::path& file, const std::string& name) {
    // Links inside assets/ must not lead outside it either. A file below the root whose parts below it
    // are no links is inside as written (names hold no "..", "." or absolute parts): those parts are
    // looked at, one status each, from the resolved root. A link among them, or a file named some
    // other way, is resolved in full and compared with the resolved folder, part by part.
    std::error_code ec;
    std::string_view below = plainBelowRoot(file);
    std::string relative; // the part below the root of a file written some other way
    if (below.empty()) {
        const fs::path rel = file.lexically_relative(rootPath());
        bool plain = !rel.empty() && file.is_absolute() == rootPath().is_absolute();
        for (const auto& part : rel)
            plain = plain && part != ".." && part != "." && !part.empty();
        if (plain) below = relative = rel.native();
    }
    if (!below.empty() && noLinkBelowResolvedRoot(below)) return file;
    fs::path resolved = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec)
        throw AssetError("asset name \"" + Utf8::printable(name) + "\" cannot be resolved (" +
                         Utf8::valid(ec.message()) + "); names are relative paths inside assets/");
    if (!isInside(resolved, resolvedRoot()))
        throw AssetError("asset name \"" + Utf8::printable(name) +
                         "\" resolves outside the assets folder; names are relative paths inside assets/");
    return file;
}

std::string Assets::displayName(const fs::path& file) {
    // A path written below the root names itself (no file system calls); others are compared as the
    // file system resolves them.
    if (const std::string_view below = plainBelowRoot(file); !below.empty())
        return Utf8::printable(std::string(below));
    const fs::path lexical = file.lexically_relative(rootPath());
    if (!lexical.empty() && file.is_absolute() == rootPath().is_absolute()) {
        bool below = true;
        for (const auto& part : lexical)
            below = below && part != ".." && part != "." && !part.empty();
        if (below) return Utf8::printable(lexical.generic_string());
    }
    std::error_code ec;
    fs::path rel = fs::relative(file, rootPath(), ec);
    if (ec || rel.empty() || rel.native().rfind("..", 0) == 0) return Utf8::printable(file.string());
    return Utf8::printable(rel.generic_string());
}

std::string Assets::readText(const fs::path& file) {
    // One open and one status for the file, then its bytes straight into the text: a scene load
    // reads some sixty files.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw AssetError(displayName(file) + ": cannot be read (missing or not readable)");
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        throw AssetError(displayName(file) + ": cannot be read (a folder, expected a file)");
    }
    std::string text;
    std::size_t size = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    text.resize(size + 1); // one byte more tells the end of the file from a file that grew
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) text.resize(text.size() * 2);
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw AssetError(displayName(file) + ": cannot be read (missing or not readable)");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

Json Assets::readJson(const fs::path& file) {
    const std::string text = readText(file);
    try {
        return JsonText::parse(text, displayName(file));
    } catch (const JsonTextError& e) {
        throw AssetError(e.what());
    }
}

// ---- settings assets ----------------------------------------------------------------------------

namespace {
/// Loaded settings assets by asset name, then by class name (looked up without making a key).
using SettingsCache =
    std::map<std::string, std::map<std::string, std::shared_ptr<void>, std::less<>>, std::less<>>;
SettingsCache& cache() {
    static SettingsCache c;
    return c;
}

/// Reads fields of a settings asset: settings hold no object references.
class SettingsReadContext : public ReadContext {
  public:
    explicit SettingsReadContext(std::string file) : file_(std::move(file)) {}
    void resolveObject(const Json&, std::function<std::string(SceneObject*)>) override {
        throw FieldError("settings assets cannot refer to scene objects");
    }
    std::shared_ptr<void> settingsAsset(const std::string& name, std::type_index type) override {
        try {
            return SettingsAssets::loadOrThrow(name, type);
        } catch (const AssetError& e) {
            throw FieldError(e.what());
        }
    }
    std::shared_ptr<const Template> templateAsset(const std::string& name) override;
    std::string assetPath(const std::string& name) override {
        try {
            return Assets::resolve(name, "").string();
        } catch (const AssetError& e) {
            throw FieldError(e.what());
        }
    }
    void error(const std::string& message) override {
        errors.push_back(file_ + ": " + place() + ": " + message);
    }
    std::vector<std::string> errors;

  private:
    std::string file_;
};
} // namespace
} // namespace engine

#include "engine/scene/Template.h"

namespace engine {

std::shared_ptr<const Template> SettingsReadContext::templateAsset(const std::string& name) {
    try {
        return Template::load(name);
    } catch (const AssetError& e) {
        throw FieldError(e.what());
    }
}

std::shared_ptr<void> SettingsAssets::loadOrThrow(const std::string& name, std::type_index type) {
    const ClassInfo* info = ClassRegistry::find(type);
    if (!info || !info->isSettings)
        throw AssetError("\"" + name + "\": the requested class is not a registered settings class");
    if (auto byName = cache().find(name); byName != cache().end())
        if (auto it = byName->second.find(info->name); it != byName->second.end()) return it->second;

    fs::path file = Assets::resolve(name, ".json");
    Json json = Assets::readJson(file);
    std::string display = Assets::displayName(file);
    if (!json.is_object())
        throw AssetError(display + ": expected an object {\"class\": ..., \"fields\": {...}}");
    if (json.contains("class")) {
        if (!json["class"].is_string() || json["class"].get<std::string>() != info->name)
            throw AssetError(display + ": class: expected \"" + info->name + "\", found " +
                             jsonKind(json["class"]));
    }
    for (auto i = json.begin(); i != json.end(); ++i)
        if (i.key() != "class" && i.key() != "fields")
            throw AssetError(display + ": " + i.key() +
                             ": unknown entry (expected \"class\" and \"fields\")");
    std::shared_ptr<void> asset = info->createSettings();
    if (json.contains("fields")) {
        if (!json["fields"].is_object())
            throw AssetError(display + ": fields: expected an object, found " + jsonKind(json["fields"]));
        SettingsReadContext ctx(display);
        ctx.push("fields");
        readFields(json["fields"], asset.get(), ClassRegistry::allFields(*info), ctx, info->name);
        if (!ctx.errors.empty()) {
            std::string all;
            for (auto& e : ctx.errors)
                all += (all.empty() ? "" : "\n") + e;
            throw AssetError(all);
        }
    }
    cache()[name][info->name] = asset;
    return asset;
}

std::shared_ptr<void> SettingsAssets::load(const std::string& name, std::type_index type) {
    try {
        return loadOrThrow(name, type);
    } catch (const AssetError& e) {
        Log::error(e.what());
        return nullptr;
    }
}

std::shared_ptr<void> SettingsAssets::reload(const std::string& name, std::type_index type) {
    const ClassInfo* info = ClassRegistry::find(type);
    if (auto byName = cache().find(name); info && byName != cache().end()) byName->second.erase(info->name);
    return load(name, type);
}

void SettingsAssets::clearCache() {
    cache().clear();
}

} // namespace engine
