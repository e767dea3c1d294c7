/*
 * Describes the core components and settings to the engine's registry: each builder names a class,
 * then adds the fields and operations that are reachable by name. It takes pointers to private
 * members, which is why classes such as Level and SceneLoader declare this function a friend. The
 * quoted names are plain strings that the compiler does not compare with the members.
 * ReloadCurrentScene is wrapped in a lambda because a pointer to it would still require the delay
 * argument.
 */
#include "game/core/RegisterCoreClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/Analytics.h"
#include "game/core/CoreSettings.h"
#include "game/core/GameStateMachine.h"
#include "game/core/GameStateMachineConfig.h"
#include "game/core/GameStateMachineUser.h"
#include "game/core/Level.h"
#include "game/core/LevelDatabase.h"
#include "game/core/PausablesHub.h"
#include "game/core/PausablesMember.h"
#include "game/core/PlayerDatabase.h"
#include "game/core/RecentLevelLoader.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransition.h"
#include "game/core/ScreenFade.h"

namespace Zemra {

void RegisterCoreClasses() {
    // game states
    engine::ClassBuilder<GameStateMachine>("GameStateMachine");
    // Analytics and LevelDatabase refer to this class by its quoted name as their base, so a
    // change of the name must be made there too.
    engine::ClassBuilder<GameStateMachineUser>("GameStateMachineUser", true);
    engine::ClassBuilder<GameStateMachineConfig>("GameStateMachineConfig")
        .operation("MakeSequence", &GameStateMachineConfig::MakeSequence);

    // scenes and levels
    engine::ClassBuilder<SceneLoader>("SceneLoader")
        .field("_nextSceneName", &SceneLoader::_nextSceneName)
        .field("_gameStateMachine", &SceneLoader::_gameStateMachine)
        .operation("LoadMainMenu", &SceneLoader::LoadMainMenu)
        .operation("ReloadCurrentScene", [](SceneLoader& loader) { loader.ReloadCurrentScene(); })
        .operation("FinishSceneLoading", &SceneLoader::FinishSceneLoading);
    engine::ClassBuilder<SceneTransition>("SceneTransition")
        .operation("CompleteTransition", &SceneTransition::CompleteTransition);
    // The field starts at -1, so a scene that gives no value leaves the number to be filled in
    // from the scene's name.
    engine::ClassBuilder<Level>("Level").field("_levelNumber", &Level::_levelNumber);
    engine::ClassBuilder<Analytics>("Analytics")
        .base("GameStateMachineUser")
        .field("_sceneLoader", &Analytics::_sceneLoader);
    engine::ClassBuilder<ScreenFade>("ScreenFade")
        .field("_color", &ScreenFade::_color)
        .field("_duration", &ScreenFade::_duration);

    // saved progress
    engine::ClassBuilder<LevelDatabase>("LevelDatabase").base("GameStateMachineUser");
    engine::ClassBuilder<PlayerDatabase>("PlayerDatabase");
    engine::ClassBuilder<RecentLevelLoader>("RecentLevelLoader");

    // pausable objects
    engine::ClassBuilder<PausablesHub>("PausablesHub")
        .field("_gameStateMachine", &PausablesHub::_gameStateMachine);
    engine::ClassBuilder<PausablesMember>("PausablesMember");

    // levelScenePrefix is used both to build the names of scenes to load and to read unset level
    // numbers, so a new value needs level scenes named to match.
    engine::SettingsBuilder<CoreSettings>("CoreSettings")
        .field("mainMenuSceneName", &CoreSettings::mainMenuSceneName)
        .field("levelScenePrefix", &CoreSettings::levelScenePrefix)
        .field("scenesLooped", &CoreSettings::scenesLooped)
        .field("loopRangeLevel", &CoreSettings::loopRangeLevel)
        .field("lazyRuntimeCreationEnabled", &CoreSettings::lazyRuntimeCreationEnabled)
        .field("raycastDebugBreakEnabled", &CoreSettings::raycastDebugBreakEnabled);
}

} // namespace Zemra
