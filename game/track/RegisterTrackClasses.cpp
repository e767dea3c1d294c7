/*
 * Enters the track components into the class registry, giving each class a string name and, where
 * it has them, a base name, named fields and operations. Each entry is one chained statement on a
 * temporary ClassBuilder, so entries depend on one another only through their base names. A base
 * has its entry before the classes that name it, either in this list or through
 * RegisterGameplayClasses. The strings are not checked against the members they stand for, so
 * renaming a member does not rename its entry.
 */
#include "game/track/RegisterTrackClasses.h"

#include "engine/animation/components/ClipPlayer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/gameplay/RegisterGameplayClasses.h"
#include "game/track/CloneSpawner.h"
#include "game/track/Coin.h"
#include "game/track/CollectablesPicker.h"
#include "game/track/DoActionOnPlayerEnter.h"
#include "game/track/Doll.h"
#include "game/track/Finish.h"
#include "game/track/FinishMultiplier.h"
#include "game/track/GainedMoneyLabel.h"
#include "game/track/GuyAnimation.h"
#include "game/track/Heap.h"
#include "game/track/InstantCureBonus.h"
#include "game/track/LevelReward.h"
#include "game/track/LogFlyObstacle.h"
#include "game/track/MagnetizeToPlayer.h"
#include "game/track/Melter.h"
#include "game/track/MultiplierLabel.h"
#include "game/track/ObjectPool.h"
#include "game/track/Obstacle.h"
#include "game/track/Passenger.h"
#include "game/track/PassengersPicker.h"
#include "game/track/PlayerOnceTouchDetector.h"
#include "game/track/RandomChildrenSwitcher.h"
#include "game/track/RandomForcesApplier.h"
#include "game/track/RandomRotationApplier.h"
#include "game/track/RandomScaleApplier.h"
#include "game/track/RandomSwiftApplier.h"
#include "game/track/RoofRail.h"
#include "game/track/SetActivityOnPlayerEnter.h"
#include "game/track/TemplatePlacer.h"
#include "game/track/TemplateSpawner.h"
#include "game/track/TimeSpawnTrigger.h"
#include "game/track/TrackValidators.h"

namespace Zemra::Gameplay {

void RegisterTrackClasses() {
    using engine::ClassBuilder;
    // Stays first, because OncePlayerInteractor and GameStateMachineUser are named as bases below
    // and have no entry in this function. There is no run-once guard here, so a repeated call goes
    // through every registration again.
    RegisterGameplayClasses();
    ClassBuilder<Melter>("Melter").field("_meltSpeed", &Melter::_meltSpeed);
    ClassBuilder<Heap>("Heap").base("OncePlayerInteractor").field("_debris", &Heap::_debris);
    ClassBuilder<LogFlyObstacle>("LogFlyObstacle").base("OncePlayerInteractor");
    // No field is listed: Detected is an event that other components subscribe to in code, as
    // RoofRail does in onEnable.
    ClassBuilder<PlayerOnceTouchDetector>("PlayerOnceTouchDetector").base("OncePlayerInteractor");
    // The settings and scene references are listed, while the bound player, the subscription
    // tokens and _crashing are run-time state and stay out. The operation name CrashPlayer must
    // match the string that StartRail passes to invoke, and the compiler would not notice a
    // mismatch. StartDownside is called directly when the jump onto the rails ends.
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
    // _playerEntersCount is deliberately absent from the fields, so the count is not part of the
    // registered data.
    ClassBuilder<DoActionOnPlayerEnter>("DoActionOnPlayerEnter")
        .field("_action", &DoActionOnPlayerEnter::_action);
    ClassBuilder<SetActivityOnPlayerEnter>("SetActivityOnPlayerEnter")
        .field("_activityStateOnPlayerEnter", &SetActivityOnPlayerEnter::_activityStateOnPlayerEnter)
        .field("_target", &SetActivityOnPlayerEnter::_target);

    // collectables
    ClassBuilder<Collectable>("Collectable", true)
        .field("_lifeTimeAfterPick", &Collectable::_lifeTimeAfterPick);
    // _lifeTimeAfterPick is listed once, on the Collectable entry, and not repeated for Coin or
    // InstantCureBonus.
    ClassBuilder<Coin>("Coin")
        .base("Collectable")
        .field("_cost", &Coin::_cost)
        .field("_pickEffect", &Coin::_pickEffect);
    ClassBuilder<InstantCureBonus>("InstantCureBonus")
        .base("Collectable")
        .field("_healPoints", &InstantCureBonus::_healPoints);
    ClassBuilder<CollectablesPicker>("CollectablesPicker");
    ClassBuilder<MagnetizeToPlayer>("MagnetizeToPlayer")
        .field("magnetStartForce", &MagnetizeToPlayer::magnetStartForce)
        .field("magnetForceIncrease", &MagnetizeToPlayer::magnetForceIncrease)
        .operation("StartMagnetize", &MagnetizeToPlayer::StartMagnetize);

    // spawning
    ClassBuilder<ObjectPool>("ObjectPool")
        .field("_template", &ObjectPool::_template)
        .field("_size", &ObjectPool::_size);
    ClassBuilder<CloneSpawner>("CloneSpawner");
    ClassBuilder<TemplateSpawner>("TemplateSpawner").field("_templates", &TemplateSpawner::_templates);
    ClassBuilder<TemplatePlacer>("TemplatePlacer").field("_templates", &TemplatePlacer::_templates);
    // Trigger returns a reference to the spawned object; the lambda drops it, so the operation has
    // no result. An exception from Trigger still passes through.
    ClassBuilder<SpawnTrigger>("SpawnTrigger").operation("Trigger", [](SpawnTrigger& t) { t.Trigger(); });
    // Needs the SpawnTrigger entry above as its base and adds only the delay.
    ClassBuilder<TimeSpawnTrigger>("TimeSpawnTrigger")
        .base("SpawnTrigger")
        .field("_delayBetweenSpawns", &TimeSpawnTrigger::_delayBetweenSpawns);

    // randomisers
    ClassBuilder<RandomForcesApplier>("RandomForcesApplier")
        .field("_forceRange", &RandomForcesApplier::_forceRange)
        .field("_forceAxes", &RandomForcesApplier::_forceAxes)
        .field("_torqueRange", &RandomForcesApplier::_torqueRange)
        .field("__torqueAxes", &RandomForcesApplier::__torqueAxes);
    // _amplitude is in degrees here, while the field of the same name in RandomSwiftApplier is in
    // world units.
    ClassBuilder<RandomRotationApplier>("RandomRotationApplier")
        .field("_amplitude", &RandomRotationApplier::_amplitude)
        .field("_axes", &RandomRotationApplier::_axes);
    // _scaleRange holds a lower and an upper factor, unlike the ranges of the other randomisers,
    // which reach equally far to both sides of zero.
    ClassBuilder<RandomScaleApplier>("RandomScaleApplier")
        .field("_scaleRange", &RandomScaleApplier::_scaleRange)
        .field("_isRelative", &RandomScaleApplier::_isRelative);
    ClassBuilder<RandomSwiftApplier>("RandomSwiftApplier")
        .field("_amplitude", &RandomSwiftApplier::_amplitude)
        .field("_axes", &RandomSwiftApplier::_axes);
    // The active child is chosen anew in start and kept in a private Ref, so there is nothing to
    // list.
    ClassBuilder<RandomChildrenSwitcher>("RandomChildrenSwitcher");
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
    // The rider list and the other private members are not listed as fields.
    ClassBuilder<PassengersPicker>("PassengersPicker");
    // The class sits in the Environment namespace but is registered under its bare name.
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
