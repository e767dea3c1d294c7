#include "game/core/RegisterCoreClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/core/CoreSettings.h"
#include "game/core/GameStateMachine.h"
#include "game/core/GameStateMachineConfig.h"
#include "game/core/GameStateMachineUser.h"

namespace Zemra {

void RegisterCoreClasses() {
    engine::ClassBuilder<GameStateMachine>("GameStateMachine");
    engine::ClassBuilder<GameStateMachineUser>("GameStateMachineUser", true);
    engine::ClassBuilder<GameStateMachineConfig>("GameStateMachineConfig")
        .operation("MakeSequence", &GameStateMachineConfig::MakeSequence);

    engine::SettingsBuilder<CoreSettings>("CoreSettings")
        .field("mainMenuSceneName", &CoreSettings::mainMenuSceneName)
        .field("levelScenePrefix", &CoreSettings::levelScenePrefix)
        .field("scenesLooped", &CoreSettings::scenesLooped)
        .field("loopRangeLevel", &CoreSettings::loopRangeLevel)
        .field("lazyRuntimeCreationEnabled", &CoreSettings::lazyRuntimeCreationEnabled)
        .field("raycastDebugBreakEnabled", &CoreSettings::raycastDebugBreakEnabled);
}

} // namespace Zemra
