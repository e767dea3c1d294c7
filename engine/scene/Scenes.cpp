/*
 * Keeps the list of loadable scene names and turns a name into objects in a world. loadNow and
 * requestLoad first test the name against the list, then go through addScene, which parses the
 * file, has a SceneReader build and link the objects, runs the validators and last the creation
 * hooks. addScene and check skip the list test. List, validators and listeners sit in one static
 * state shared by all worlds.
 */
#include "engine/scene/Scenes.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Utf8.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneReader.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {
struct State {
    std::vector<std::string> buildList;
    bool loaded = false;
    std::vector<Scenes::Validator> validators;
    std::vector<Scenes::LoadListener> listeners;
};
State& sceneState() {
    static State s;
    return s;
}
} // namespace

void Scenes::loadBuildList() {
    auto file = Assets::resolve("build", ".json");
    Json json = Assets::readJson(file);
    std::string display = Assets::displayName(file);
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array())
        throw AssetError(display + ": expected {\"scenes\": [\"MainMenu\", \"Level_1\", ...]}");
    for (auto i = json.begin(); i != json.end(); ++i)
        if (i.key() != "scenes")
            throw AssetError(display + ": " + i.key() + ": unknown entry (expected only \"scenes\")");
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < json["scenes"].size(); ++i) {
        const Json& n = json["scenes"][i];
        std::string where = display + ": scenes[" + std::to_string(i) + "]: ";
        if (!n.is_string()) throw AssetError(where + "expected a scene name, found " + jsonKind(n));
        std::string name = n.get<std::string>();
        // Assets::resolve takes names with folders, as templates use, so a name like "a/b" has to
        // be refused here.
        if (name.find('/') != std::string::npos)
            throw AssetError(where + "expected a scene name without \"/\", found \"" + Utf8::printable(name) +
                             "\"");
        try {
            Assets::resolve("scenes/" + name, ".json"); // names are asset names: refuse paths
        } catch (const AssetError& e) {
            throw AssetError(where + e.what());
        }
        // For ["A", "B", "A"] the third insert returns false and the message names scenes[2].
        if (!seen.insert(name).second)
            throw AssetError(where + "\"" + Utf8::printable(name) + "\" is listed twice");
        names.push_back(name);
    }
    if (names.empty()) throw AssetError(display + ": scenes: the build list is empty");
    // Stored only after every entry has passed, so a throw above leaves the former list in place.
    sceneState().buildList = std::move(names);
    sceneState().loaded = true;
}

const std::vector<std::string>& Scenes::buildList() {
    if (!sceneState().loaded) {
        try {
            loadBuildList();
        } catch (const AssetError& e) {
            Log::error(e.what());
            // Without this, every lookup would read the file and log the same error again. A later
            // direct call of loadBuildList can still fill the list.
            sceneState().loaded = true;
        }
    }
    return sceneState().buildList;
}

bool Scenes::inBuildList(const std::string& name) {
    const auto& list = buildList();
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string Scenes::notInBuildList(const std::string& name) {
    return "The scene \"" + Utf8::printable(name) +
           "\" is not in the build list (assets/build.json); nothing was loaded";
}

void Scenes::setBuildList(std::vector<std::string> names) {
    sceneState().buildList = std::move(names);
    sceneState().loaded = true;
}

bool Scenes::addScene(const std::string& name) {
    return addScene(World::current(), name);
}

bool Scenes::addScene(World& world, const std::string& name) {
    std::filesystem::path file;
    Json json;
    try {
        file = Assets::resolve("scenes/" + name, ".json");
        json = Assets::readJson(file);
    } catch (const AssetError& e) {
        Log::error(e.what());
        return false;
    }
    SceneReader reader(world, Assets::displayName(file));
    reader.readScene(std::make_shared<const Json>(std::move(json)));
    // finish also reports the errors readScene collected, so the result of readScene needs no
    // test. A failure returns before the validators and hooks.
    if (!reader.finish()) {
        for (const auto& e : reader.errors())
            Log::error(e);
        return false;
    }
    // References are resolved by now, but no hook has run. A validator must not add or clear
    // validators, as the loop walks the shared vector itself.
    for (auto& v : sceneState().validators)
        for (const auto& e : v(name, world))
            Log::error(e);
    reader.runHooks();
    return true;
}

std::vector<std::string> Scenes::check(const std::string& name) {
    std::filesystem::path file;
    Json json;
    try {
        file = Assets::resolve("scenes/" + name, ".json");
        json = Assets::readJson(file);
    } catch (const AssetError& e) {
        return {e.what()};
    }
    SceneReader reader(World::current(), Assets::displayName(file));
    reader.readScene(std::make_shared<const Json>(std::move(json)));
    // A failed finish has already removed what was read, so only a good scene is left to discard.
    if (reader.finish()) reader.discard();
    return reader.errors();
}

bool Scenes::loadNow(const std::string& name) {
    return loadNow(World::current(), name);
}

bool Scenes::loadNow(World& world, const std::string& name) {
    if (!inBuildList(name)) {
        Log::error(notInBuildList(name));
        return false;
    }
    bool ok = true;
    world.replaceScene(name, [&] { ok = addScene(world, name); });
    for (auto& l : sceneState().listeners)
        l(name);
    return ok;
}

bool Scenes::requestLoad(const std::string& name) {
    return requestLoad(World::current(), name);
}

bool Scenes::requestLoad(World& world, const std::string& name) {
    if (!inBuildList(name)) {
        Log::error(notInBuildList(name));
        return false;
    }
    // The lambda runs after this call has returned, so it holds its own copy of name; world is
    // held by reference and must still exist then. The result of addScene has no receiver, so a
    // bad file shows only in the log.
    return world.requestSceneLoad(name, [&world, name] {
        addScene(world, name);
        for (auto& l : sceneState().listeners)
            l(name);
    });
}

void Scenes::addValidator(Validator validator) {
    sceneState().validators.push_back(std::move(validator));
}
void Scenes::clearValidators() {
    sceneState().validators.clear();
}
void Scenes::addLoadListener(LoadListener listener) {
    sceneState().listeners.push_back(std::move(listener));
}

} // namespace engine
