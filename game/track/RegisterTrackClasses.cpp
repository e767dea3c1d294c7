#include "game/track/RegisterTrackClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/gameplay/RegisterGameplayClasses.h"
#include "game/track/DoActionOnPlayerEnter.h"
#include "game/track/Finish.h"
#include "game/track/Heap.h"
#include "game/track/LogFlyObstacle.h"
#include "game/track/Melter.h"
#include "game/track/PlayerOnceTouchDetector.h"
#include "game/track/RoofRail.h"
#include "game/track/SetActivityOnPlayerEnter.h"
#include "game/track/TrackValidators.h"

namespace Zemra::Gameplay {

void RegisterTrackClasses() {
    using engine::ClassBuilder;
    RegisterGameplayClasses();
    ClassBuilder<Melter>("Melter").field("_meltSpeed", &Melter::_meltSpeed);
    ClassBuilder<Heap>("Heap").base("OncePlayerInteractor").field("_debris", &Heap::_debris);
    ClassBuilder<LogFlyObstacle>("LogFlyObstacle").base("OncePlayerInteractor");
    ClassBuilder<PlayerOnceTouchDetector>("PlayerOnceTouchDetector").base("OncePlayerInteractor");
    ClassBuilder<RoofRail>("RoofRail")
        .field("_distance", &RoofRail::_distance)
        .field("_cameraDistanceEffect", &RoofRail::_cameraDistanceEffect)
        .field("_railBeginAnchor", &RoofRail::_railBeginAnchor)
        .field("_nextRoadStartAnchor", &RoofRail::_nextRoadStartAnchor)
        .field("_playerSpeedFactor", &RoofRail::_playerSpeedFactor)
        .field("_jumpHeightt", &RoofRail::_jumpHeightt)
        .field("_angleFactor", &RoofRail::_angleFactor)
        .field("_rails", &RoofRail::_rails)
        .field("_playerEnterDetector", &RoofRail::_playerEnterDetector)
        .field("_playerFinishDetector", &RoofRail::_playerFinishDetector)
        .field("_slideEffect", &RoofRail::_slideEffect)
        .operation("CrashPlayer", &RoofRail::CrashPlayer)
        .operation("StartDownside", &RoofRail::StartDownside);
    ClassBuilder<Finish>("Finish").base("OncePlayerInteractor");
    ClassBuilder<DoActionOnPlayerEnter>("DoActionOnPlayerEnter")
        .field("_action", &DoActionOnPlayerEnter::_action);
    ClassBuilder<SetActivityOnPlayerEnter>("SetActivityOnPlayerEnter")
        .field("_activityStateOnPlayerEnter", &SetActivityOnPlayerEnter::_activityStateOnPlayerEnter)
        .field("_target", &SetActivityOnPlayerEnter::_target);
}

} // namespace Zemra::Gameplay
