#include "game/track/RegisterTrackClasses.h"

#include "engine/animation/components/ClipPlayer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/gameplay/RegisterGameplayClasses.h"
#include "game/track/DoActionOnPlayerEnter.h"
#include "game/track/Doll.h"
#include "game/track/Finish.h"
#include "game/track/FinishMultiplier.h"
#include "game/track/GainedMoneyLabel.h"
#include "game/track/GuyAnimation.h"
#include "game/track/Heap.h"
#include "game/track/LevelReward.h"
#include "game/track/LogFlyObstacle.h"
#include "game/track/Melter.h"
#include "game/track/MultiplierLabel.h"
#include "game/track/Obstacle.h"
#include "game/track/Passenger.h"
#include "game/track/PassengersPicker.h"
#include "game/track/PlayerOnceTouchDetector.h"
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
    ClassBuilder<Finish>("Finish").base("OncePlayerInteractor");
    ClassBuilder<DoActionOnPlayerEnter>("DoActionOnPlayerEnter")
        .field("_action", &DoActionOnPlayerEnter::_action);
    ClassBuilder<SetActivityOnPlayerEnter>("SetActivityOnPlayerEnter")
        .field("_activityStateOnPlayerEnter", &SetActivityOnPlayerEnter::_activityStateOnPlayerEnter)
        .field("_target", &SetActivityOnPlayerEnter::_target);
    ClassBuilder<Doll>("Doll");
    ClassBuilder<GuyAnimation>("GuyAnimation")
        .field("clipPlayer", &GuyAnimation::clipPlayer)
        .field("hand", &GuyAnimation::hand)
        .field("run", &GuyAnimation::run)
        .field("sit", &GuyAnimation::sit)
        .field("runOffset", &GuyAnimation::runOffset)
        .field("sitOffset", &GuyAnimation::sitOffset);
    ClassBuilder<Passenger>("Passenger")
        .base("OncePlayerInteractor")
        .field("_connectedModel", &Passenger::_connectedModel);
    ClassBuilder<PassengersPicker>("PassengersPicker");
    ClassBuilder<Environment::Obstacle>("Obstacle");
    ClassBuilder<FinishMultiplier>("FinishMultiplier")
        .base("OncePlayerInteractor")
        .field("_multiplier", &FinishMultiplier::_multiplier)
        .field("_effect", &FinishMultiplier::_effect);
    ClassBuilder<LevelReward>("LevelReward")
        .base("GameStateMachineUser")
        .field("_completionReward", &LevelReward::_completionReward)
        .field("multiplier", &LevelReward::multiplier);
    ClassBuilder<MultiplierLabel>("MultiplierLabel");
    ClassBuilder<GainedMoneyLabel>("GainedMoneyLabel").field("_icon", &GainedMoneyLabel::_icon);
}

} // namespace Zemra::Gameplay
