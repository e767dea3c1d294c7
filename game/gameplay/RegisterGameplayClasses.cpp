#include "game/gameplay/RegisterGameplayClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/gameplay/Player.h"
#include "game/track/Finish.h"
#include "game/track/PlayerCollider.h"
#include "game/track/PlayerEnterTriggers.h"
#include "game/track/PlayerOnceTouchDetector.h"

namespace Zemra::Gameplay {

void RegisterGameplayClasses() {
    using engine::ClassBuilder;
    ClassBuilder<Unit>("Unit");
    ClassBuilder<Enemy>("Enemy").base("Unit");
    ClassBuilder<Player>("Player").base("Unit");
    ClassBuilder<PlayerCollider>("PlayerCollider");
    ClassBuilder<OnceObjectInteractorBase>("OnceObjectInteractorBase", true).field("isObjectInside", &OnceObjectInteractorBase::isObjectInside);
    ClassBuilder<OncePlayerInteractor>("OncePlayerInteractor", true).base("OnceObjectInteractorBase");
    ClassBuilder<OnceMultiObjectInteractor>("OnceMultiObjectInteractor", true).base("OnceObjectInteractorBase");
    ClassBuilder<PlayerOnceTouchDetector>("PlayerOnceTouchDetector").base("OncePlayerInteractor");
    ClassBuilder<Finish>("Finish").base("OncePlayerInteractor");
    ClassBuilder<DoActionOnPlayerEnter>("DoActionOnPlayerEnter").field("_action", &DoActionOnPlayerEnter::_action);
    ClassBuilder<SetActivityOnPlayerEnter>("SetActivityOnPlayerEnter")
        .field("_activityStateOnPlayerEnter", &SetActivityOnPlayerEnter::_activityStateOnPlayerEnter)
        .field("_target", &SetActivityOnPlayerEnter::_target);
}

} // namespace Zemra::Gameplay
