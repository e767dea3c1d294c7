/*
 * Checks the build list and a loaded scene for content mistakes and returns each one as a line of
 * text. RegisterCoreValidators adds one validator to engine::Scenes, which runs
 * CheckBuildListOnce, then CheckScene, and joins their errors. CheckBuildListOnce remembers the
 * list it last checked, so an unchanged list is not reported again with every scene. CheckScene
 * calls FillLevelNumberFromSceneName on the Levels of a level scene, so the numbers it compares
 * are those after that call.
 */
#include "game/core/CoreValidators.h"

#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "game/core/CoreSettings.h"
#include "game/core/ILazy.h"
#include "game/core/Level.h"
#include "game/core/LevelScenes.h"
#include "game/core/SimpleName.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <typeindex>

namespace Zemra {
namespace {

// The result is just a label for messages, so an asset that fails to resolve yields the fallback
// name instead of ending the check.
std::string FileOf(const std::string& asset, const std::string& fallback) {
    try {
        return engine::Assets::displayName(engine::Assets::resolve(asset, ".json"));
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string ObjectNames(const std::vector<engine::SceneObject*>& objects) {
    std::string names;
    for (const engine::SceneObject* object : objects) {
        if (!names.empty()) names += ", ";
        names += Quoted(object->name());
    }
    return names;
}

} // namespace

// The index doubles as the level number. With the default names, "MainMenu", "Level_1", "Level_3"
// gives one error, at scenes[2], where "Level_2" is expected; a gap early in a longer list shifts
// the later entries and reports each of them.
std::vector<std::string> CheckBuildList(const std::vector<std::string>& scenes,
                                        const CoreSettings& settings) {
    const std::string file = FileOf("build", "build.json");
    std::vector<std::string> errors;
    if (scenes.empty()) {
        errors.push_back(fmt::format(
            "{}: scenes: expected the main menu {} followed by {}1, {}2, ...; the list is "
            "empty",
            file, Quoted(settings.mainMenuSceneName), settings.levelScenePrefix, settings.levelScenePrefix));
        // The checks below read scenes.front(), which needs at least one entry.
        return errors;
    }
    if (scenes.front() != settings.mainMenuSceneName)
        errors.push_back(fmt::format("{}: scenes[0]: expected the main menu {} first, found {}", file,
                                     Quoted(settings.mainMenuSceneName), Quoted(scenes.front())));
    if (scenes.size() == 1)
        errors.push_back(fmt::format("{}: scenes: expected at least one level after the main menu, {}", file,
                                     Quoted(settings.levelScenePrefix + "1")));
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        const std::string expected = settings.levelScenePrefix + std::to_string(i);
        if (scenes[i] != expected)
            errors.push_back(
                fmt::format("{}: scenes[{}]: expected {} (levels are numbered from 1 without gaps), "
                            "found {}",
                            file, i, Quoted(expected), Quoted(scenes[i])));
    }
    return errors;
}

std::vector<std::string> CheckBuildListOnce() {
    static std::optional<std::vector<std::string>> checked;
    const CoreSettings& settings = CoreSettingsOrDefaults();
    std::vector<std::string> key = engine::Scenes::buildList();
    key.push_back(settings.mainMenuSceneName); // a change of the settings counts as a new list
    key.push_back(settings.levelScenePrefix);
    // The first call gets past this test because an empty optional equals no key. Just the latest
    // key is kept, so switching to another list and back checks the first one again.
    if (checked == key) return {};
    // Stored before the result is known, so a faulty list is also reported once and then stays
    // quiet until it changes.
    checked = key;
    return CheckBuildList(engine::Scenes::buildList(), settings);
}

std::vector<std::string> CheckScene(const std::string& sceneName, engine::World& world) {
    const std::string file = FileOf("scenes/" + sceneName, "scenes/" + sceneName + ".json");
    const CoreSettings& settings = CoreSettingsOrDefaults();
    std::vector<std::string> errors;

    // What the scene holds: its own objects, not the ones that survive from earlier scenes.
    std::vector<Level*> levels;
    std::vector<engine::SceneObject*> levelObjects;
    std::vector<std::pair<std::type_index, std::vector<engine::SceneObject*>>> services; // in order met
    for (engine::SceneObject* object : world.objects()) {
        if (object->scene() != world.activeSceneId()) continue;
        for (const auto& component : object->components()) {
            // Skipped so that a Level or service already removed does not count towards the totals
            // below.
            if (component->isDestroyed()) continue;
            // Type checks by class id (engine::componentAs): a dynamic_cast per component cost more
            // than the rest of the scene's checks.
            if (auto* level = engine::componentAs<Level>(component.get())) {
                levels.push_back(level);
                // Filled in step with levels, so index i means the same Level in both; an object
                // with two Levels appears twice.
                levelObjects.push_back(object);
            }
            if (engine::componentAs<ILazy>(component.get())) {
                // The key is the exact run-time class, so a service and a class derived from it
                // are counted separately.
                const std::type_index type(typeid(*component));
                auto found = std::find_if(services.begin(), services.end(),
                                          [&](const auto& s) { return s.first == type; });
                // Growing the vector can invalidate found, so it takes the iterator that insert()
                // returns.
                if (found == services.end()) found = services.insert(services.end(), {type, {}});
                found->second.push_back(object);
            }
        }
    }

    // The main menu is ruled out by name in case it starts with the level prefix itself. The rest
    // goes by prefix alone, so with the default settings "Level_Test" counts as a level scene too.
    const bool levelScene =
        sceneName != settings.mainMenuSceneName && sceneName.starts_with(settings.levelScenePrefix);
    if (!levelScene) {
        if (!levels.empty())
            errors.push_back(fmt::format(
                "{}: expected no Level in a scene that is not a level scene (named {}1, "
                "{}2, ...), found one on {}",
                file, settings.levelScenePrefix, settings.levelScenePrefix, ObjectNames(levelObjects)));
    } else if (levels.size() != 1) {
        errors.push_back(
            levels.empty() ? fmt::format("{}: expected exactly one Level in a level scene, found none", file)
                           : fmt::format("{}: expected exactly one Level in a level scene, found {} (on {})",
                                         file, levels.size(), ObjectNames(levelObjects)));
    }
    if (levelScene) {
        // Without a parsed number the comparison below is skipped.
        const std::optional<int> fromName = ParseLevelNumber(sceneName, settings.levelScenePrefix);
        // Runs for each Level found even if their count was wrong, so one pass shows the errors of
        // them all.
        for (std::size_t i = 0; i < levels.size(); ++i) {
            Level& level = *levels[i];
            const std::string where = fmt::format("{}: Level on {}", file, Quoted(levelObjects[i]->name()));
            // An error here ends the checks of this Level, so its number is not reported a second
            // time as a mismatch.
            if (auto error = level.FillLevelNumberFromSceneName(sceneName)) {
                errors.push_back(where + ": " + *error);
                continue;
            }
            if (fromName && level.RawLevelNumber() != *fromName)
                errors.push_back(fmt::format("{}: _levelNumber: expected {} as in the scene name, found {}",
                                             where, *fromName, level.RawLevelNumber()));
            // Levels were collected above whether switched on or not, so a switched-off one gets
            // this message and not "found none".
            if (!levelObjects[i]->activeInHierarchy() || !level.enabled())
                errors.push_back(where +
                                 ": expected an active and enabled Level, found it switched off (the game "
                                 "finds only active ones)");
        }
    }

    // The lists hold one entry per component, so two services of one class on the same object are
    // reported as well.
    for (const auto& [type, objects] : services)
        if (objects.size() > 1)
            errors.push_back(
                fmt::format("{}: expected at most one {} (a service: lookups use the first), found {} "
                            "(on {})",
                            file, SimpleNameOf(type), objects.size(), ObjectNames(objects)));
    return errors;
}

void RegisterCoreValidators() {
    // Later calls return early; a second validator would run CheckScene twice and double its
    // errors.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::Scenes::addValidator([](const std::string& sceneName, engine::World& world) {
        std::vector<std::string> errors = CheckBuildListOnce();
        // The returned list lives until the loop ends and nobody else uses it, so its strings can
        // be moved out.
        for (std::string& error : CheckScene(sceneName, world))
            errors.push_back(std::move(error));
        return errors;
    });
}

} // namespace Zemra
