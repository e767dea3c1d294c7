// The run: steering, the stick growing and melting, the end of the run, heaps and logs.

#include "RunFixture.h"

#include "engine/scene/Template.h"
#include "game/gameplay/GameplayValidators.h"
#include "game/track/TrackValidators.h"

#include <functional>

#include "engine/core/Time.h"
#include "game/core/LoseState.h"
#include "game/core/WinState.h"

using namespace Zemra;
using namespace Zemra::Gameplay;
using Testing::RunFixture;

namespace {
using StickTest = RunFixture;
} // namespace

// ---- steering -----------------------------------------------------------------------------------

TEST_F(StickTest, SteeringFollowsTheFingerOneToOneAndNeedsNoRun) {
    EXPECT_EQ(movement->speedFactorr, 0);
    pointer(270, 300); // the first frame of a press only records the point
    EXPECT_FLOAT_EQ(playerX(), 0);
    pointer(300, 300);
    float moved = playerX();
    EXPECT_GT(moved, 0.1f) << "dragging right steers right before the run";
    // Steering adds the finger's travel since the frame before. Here that is zero twice, so
    // nothing may drift.
    pointer(300, 300);
    pointer(300, 300);
    EXPECT_FLOAT_EQ(playerX(), moved) << "a still finger leaves the character where it is";
    EXPECT_FLOAT_EQ(playerObject->transform().position().z, 0)
        << "no forward run before the first press is handled";

    pointer(300, 300, false); // lift
    // The press starts from its own point. Measured from the old one, 300 to 100 would drag the
    // character 200 pixels to the left.
    pointer(100, 300);        // press far to the left
    EXPECT_FLOAT_EQ(playerX(), moved) << "a new press does not teleport";
    pointer(130, 300);
    // Both drags cover 30 pixels at the same screen height, so the total is now twice the first
    // distance.
    EXPECT_NEAR(playerX() - moved, moved, 0.02f) << "the same drag moves the same distance";
}

TEST_F(StickTest, SteeringStopsAtTheRoadEdgesAndComesBackAtOnce) {
    pointer(270, 300);
    for (int x = 290; x <= 530; x += 20)
        pointer(static_cast<float>(x), 300);
    // road.width is 4, so the limits are -2 and 2. Travel beyond a limit is dropped, not stored;
    // otherwise the drag back from 530 to 510 would first have to use up the excess and the next
    // check would fail.
    EXPECT_FLOAT_EQ(playerX(), 2.0f) << "half the road width, however far the finger goes";
    pointer(510, 300);
    EXPECT_LT(playerX(), 2.0f - 0.2f) << "dragging back moves back at once by the finger's travel";
    for (int x = 490; x >= 10; x -= 20)
        pointer(static_cast<float>(x), 300);
    EXPECT_FLOAT_EQ(playerX(), -2.0f);
}

TEST_F(StickTest, APressThatMissesTheRoadAtFirstMovesNothingWhenItReachesIt) {
    camera->transform().setEulerAngles({15, 0, 0}); // the top of the screen shows sky
    pointer(270, 950);                              // above the horizon: no road under the finger
    // A press that has not hit the road leaves no start point. The hit at 400 becomes the start,
    // and only the 20 pixels from there to 420 steer.
    pointer(200, 950);
    EXPECT_FLOAT_EQ(playerX(), 0);
    pointer(400, 300); // the first hit of this press only records the point
    EXPECT_FLOAT_EQ(playerX(), 0);
    pointer(420, 300);
    EXPECT_GT(playerX(), 0);
}

TEST_F(StickTest, AFingerThatTravelsWhileSteeringIsOffDoesNotJumpTheCharacter) {
    pointer(270, 300);
    movement->canHandle = false;
    // If 270 stayed the last known point, switching steering on at 600 would apply 330 pixels in
    // one frame. Only the travel from 600 to 620 may count.
    pointer(500, 300);
    pointer(600, 300);
    movement->canHandle = true;
    pointer(600, 300);
    EXPECT_FLOAT_EQ(playerX(), 0);
    pointer(620, 300);
    EXPECT_GT(playerX(), 0);
}

TEST_F(StickTest, TheRunStartsAtTheFirstPressAndStopsAtTheEnd) {
    auto& tutorial = world.createObject("tutorial").addComponent<Tutorial>();
    (void)tutorial;
    frames(2);
    EXPECT_EQ(gsm->Count<RunningState>(), 0);
    pointer(270, 300);
    EXPECT_EQ(gsm->Count<RunningState>(), 1);
    EXPECT_EQ(movement->speedFactorr, 1);
    frames(60);
    // Sixty frames at speed 6 and factor 1. The tolerance leaves room for one frame more or less,
    // which is 0.1.
    EXPECT_NEAR(playerObject->transform().position().z, 6.0f, 0.15f) << "six metres in a second";
    movement->OnCrashInHeap();
    // Ten of the sixty frames that a heap's speed change lasts, so its tween is still running when
    // the lose state arrives and could write the speed again.
    frames(10);
    gsm->Push<LoseState>();
    // Read with no frame after the push, so even one more step forward would show.
    float z = playerObject->transform().position().z;
    frames(30);
    EXPECT_FLOAT_EQ(playerObject->transform().position().z, z) << "stopped at once, heap tween or not";
}

TEST_F(StickTest, AnyKeyStartsTheRunAlsoOneWithoutANameOrReleasedWithinTheFrame) {
    struct Case {
        const char* name;
        std::function<void(engine::InputState&)> press;
    };
    const Case cases[] = {
        {"a named key, held", [](engine::InputState& in) { in.pressKey(engine::Key::Space); }},
        {"a key without a name (punctuation), held", [](engine::InputState& in) { in.pressOtherKey(51); }},
        {"a named key pressed and released in one frame",
         [](engine::InputState& in) {
             // Both calls come before the frame runs, so the key is already up when the tutorial
             // looks. A test of held keys alone would miss it; the press itself has to be
             // remembered for the frame.
             in.pressKey(engine::Key::A);
             in.releaseKey(engine::Key::A);
         }},
        {"a keypad key pressed and released in one frame",
         [](engine::InputState& in) {
             in.pressOtherKey(93);
             in.releaseOtherKey(93);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tutorial pushes the running state and removes itself on the first press.
        engine::SceneObject& tutorial = world.createObject("tutorial");
        tutorial.addComponent<Tutorial>();
        // A Ref turns false when its object is destroyed, so it can be asked after the tutorial
        // has removed itself; the plain reference could not.
        engine::Ref<engine::SceneObject> waiting(&tutorial);
        frames(2);
        // If input left from the case before had already removed the tutorial, the press below
        // would prove nothing.
        ASSERT_TRUE(waiting);
        input.beginFrame();
        c.press(input);
        world.frame(kFrame);
        EXPECT_FALSE(waiting) << "the press was not seen";
        // Lifts the keys still held, then starts an input frame without presses, so the next
        // tutorial begins with quiet input.
        input.releaseAll();
        input.beginFrame();
        frames(1);
    }
    // Not an exact count, because from the second case on the keys are pressed while a run is
    // already going.
    EXPECT_GE(gsm->Count<RunningState>(), 1);
}

// ---- melting ------------------------------------------------------------------------------------

TEST_F(StickTest, TheFarEndSinksFasterWithMorePiecesInsideAndRecoversAfterwards) {
    growStick(6);
    // The stick lies along +X from x = 0.3 to 2.8 at height 0.7. One zone holds the two nearest
    // pieces, the other only the far piece.
    struct Case {
        float zoneX, zoneWidth;
    };
    float sunk[2];
    int k = 0;
    // The first zone covers x from 0.1 to 1.0 and holds the pieces centred at 0.3 and 0.8; the
    // third, at 1.3 with a half length of 0.225, starts no nearer than 1.075. The second covers
    // 2.65 to 2.95 and holds only the piece at 2.8.
    for (Case c : {Case{0.55f, 0.9f}, Case{2.8f, 0.3f}}) {
        Melter& zone = meltingZone({c.zoneX, 0.7f, 0.3f}, {c.zoneWidth, 1, 1}, 0.5f);
        // Brings the new zone into play. The height is read after this frame, so only the five
        // steps below are measured.
        frames(1);
        float before = lastPieceY();
        for (int i = 0; i < 5; ++i)
            world.frame(0.02f); // five physics steps
        // One piece inside gives 0.5 * 0.02 * 5 = 0.05, two give 0.1. Both stay well above the
        // break-off height of -0.3.
        sunk[k++] = before - lastPieceY();
        ASSERT_EQ(folder->childCount(), 6) << "nothing broke off yet";
        EXPECT_EQ(folder->child(0).localPosition().y, 0) << "only the far end sinks";
        // The zone has to go before recovery is measured, since each further melt step would start
        // the 0.1 s wait again.
        world.destroy(zone.gameObject());
        frames(1);
        // Recovery: 0.1 s after the last melt step the heights shrink by the factor every frame.
        float low = lastPieceY();
        EXPECT_LT(low, -0.02f);
        frames(3);
        EXPECT_FLOAT_EQ(lastPieceY(), low) << "no recovery within 0.1 s of the last melt step";
        frames(10);
        // Heights are negative, so greater means higher. Fourteen frames have passed, about six of
        // them waiting; some eight recoveries leave 0.9^8 = 0.43 of the depth, which is less than
        // half.
        EXPECT_GT(lastPieceY(), low * 0.5f);
        // Long enough to bring the far end practically back to 0, so the second zone starts from a
        // level stick.
        frames(200);
        EXPECT_NEAR(lastPieceY(), 0, 1e-4f);
    }
    EXPECT_NEAR(sunk[0], 2 * sunk[1], 1e-3f) << "two pieces inside sink the far end twice as fast";
    EXPECT_NEAR(sunk[1], 0.5f * 0.02f * 5, 1e-3f) << "speed times the physics step, per step";
}

TEST_F(StickTest, TheFarEndBreaksOffAtTheMinimumHeight) {
    growStick(3);
    // Melting is charged to the far end whichever piece is inside, so a zone at the first piece
    // still shortens the stick at its other end.
    meltingZone({0.3f, 0.7f, 0.3f}, {0.3f, 1, 1}, 5.0f); // around the starting piece only
    frames(1);
    for (int i = 0; i < 4; ++i)
        world.frame(0.02f); // 0.1 per step: below -0.3 at the fourth
    EXPECT_EQ(folder->childCount(), 2);
}

TEST_F(StickTest, APiecePickedWhileTheFarEndIsSunkJoinsAtHeightZero) {
    growStick(3);
    // Sunk by hand, without a zone, so that joining at the last piece's height of -0.2 can be told
    // from joining at 0.
    folder->child(2).setLocalPosition({0, -0.2f, 1.0f});
    engine::SceneObject& loose = makePiece(true, {0.8f, 0.7f, 2.0f}); // in the way of the middle piece
    settings->pickups.sticksPointsEnabled = true; // labels on, but this piece has none: still picked
    movement->_forwardSpeed = 6;
    run();
    // Forty frames at speed 6 carry the stick 4 units, well past the loose piece at z = 2.
    frames(40);
    ASSERT_EQ(folder->childCount(), 4) << "picked on the way";
    EXPECT_EQ(&folder->child(3), &loose.transform());
    // The place follows from the count and not from the last piece's position: 3 pieces * 0.5 =
    // 1.5 along the folder's Z.
    EXPECT_EQ(loose.transform().localPosition(), glm::vec3(0, 0, 1.5f))
        << "pieceLength beyond the previous count";
    EXPECT_NE(loose.getComponent<PlayerCollider>(), nullptr);
}

namespace {
/// Melt the one-piece stick away with the finish line crossed or not; return the last pushed state.
std::string useTheStickUp(StickTest& t, bool crossed) {
    auto& finish = t.world.createObject("finish").addComponent<Finish>();
    // Gives the finish its first frame. The crossing is then reported to it directly, so the
    // player need not travel to a line.
    t.frames(1);
    if (crossed) finish.CheckInteraction(*t.startPiece); // the stick touches the line
    t.run();
    // The limit of 200 turns makes a stick that never melts fail at the checks below instead of
    // hanging the test.
    for (int i = 0; i < 200 && t.folder->childCount() > 0; ++i) {
        t.player->Melt(5.0f);
        t.world.frame(0.02f);
    }
    // The end of the run may be noticed only after the last piece has gone, and a state pushed
    // again on a later frame would show here.
    t.frames(3);
    EXPECT_EQ(t.gsm->Count<WinState>() + t.gsm->Count<LoseState>(), 1)
        << "pushed once, however many frames follow";
    return t.gsm->PushedStatesNames().back();
}
} // namespace

TEST_F(StickTest, UsingTheStickUpBeforeTheFinishLineLosesAndLeavesDebris) {
    // Watches the piece without keeping it alive; startPiece itself must not be used once the
    // piece is destroyed.
    engine::Ref<engine::SceneObject> piece(startPiece);
    auto debris = engine::Template::load("templates/StickFracture");
    player->_fracture = engine::TemplateRef{debris, "templates/StickFracture"};
    engine::LogCapture log;
    EXPECT_EQ(useTheStickUp(*this, false), "LoseState");
    for (const auto& e : log.of(engine::LogLevel::Error))
        ADD_FAILURE() << e.message;
    EXPECT_FALSE(piece.alive()) << "the piece is replaced by debris";
    engine::SceneObject* made = world.findObject("Stick debris");
    ASSERT_NE(made, nullptr);
    // Compared by pointer: the debris has to share the stick's own material asset, not carry an
    // equal one.
    for (auto* r : made->getComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_EQ(r->material.get(), stickMaterial.get())
            << "the start piece's mesh child gives the material";
}

TEST_F(StickTest, TheShippedPieceSwapsItsMeshChildAndCarriesARiderUnskewed) {
    // Pieces are unscaled roots with the thin mesh on a child: the pick gives that child the middle
    // mesh, and whatever sits on a piece of the stick keeps its own size and square angles.
    settings->player.middleStickMesh = engine::MeshRef{"cylinder"};
    auto shipped = engine::Template::load("templates/StickPiece");
    // glm takes radians here, so 1.57 is about a quarter turn, the same as the 90 degrees given to
    // setEulerAngles in the fixture.
    engine::SceneObject* loose =
        engine::instantiate(engine::TemplateRef{shipped, "templates/StickPiece"}, glm::vec3(0.8f, 0.7f, 2.0f),
                            glm::quat(glm::vec3(0, 1.57f, 0)));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().localScale(), glm::vec3(1)) << "an unscaled root";
    run();
    frames(40);
    ASSERT_EQ(folder->childCount(), 2) << "picked on the way";
    auto* filter = loose->getComponentInChildren<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(&filter->gameObject(), loose) << "the mesh is on the child";
    EXPECT_EQ(filter->mesh.name, "cylinder");
    engine::SceneObject& rider = world.createObject("rider");
    rider.transform().setParent(&loose->transform(), false);
    // The turn matters. Under a parent with an uneven scale, such as 0.16 by 0.16 by 0.5, a rider
    // turned by 30 degrees would be skewed and its overall scale would no longer be 1.
    rider.transform().setLocalEulerAngles({0, 30, 0});
    const glm::vec3 s = rider.transform().lossyScale();
    EXPECT_NEAR(glm::length(s - glm::vec3(1)), 0.0f, 1e-4f) << s.x << " " << s.y << " " << s.z;
}

TEST_F(StickTest, UsingTheStickUpAfterTheFinishLineWinsAndThePieceFallsAway) {
    engine::Ref<engine::SceneObject> piece(startPiece);
    auto debris = engine::Template::load("templates/StickFracture");
    // Set here as well, so that finding no debris below is due to the crossed line and not to a
    // missing template.
    player->_fracture = engine::TemplateRef{debris, "templates/StickFracture"};
    EXPECT_EQ(useTheStickUp(*this, true), "WinState");
    ASSERT_TRUE(piece.alive()) << "no debris after the line";
    EXPECT_EQ(world.findObject("Stick debris"), nullptr);
    frames(30);
    EXPECT_LT(piece->transform().position().y, 0.3f) << "a loose body that fell onto the road";
    EXPECT_EQ(piece->getComponent<PlayerCollider>(), nullptr) << "no longer part of the stick";
}

TEST_F(StickTest, CrashingTheEntireStickThrowsEveryPieceAwayStopsTheRunAndLoses) {
    // A roof rail's crash: with the run going and four pieces, every piece leaves the stick as a loose
    // body that falls and spins, steering and speed stop, and the level is lost.
    growStick(4);
    run();
    frames(5);
    // Collected first, because the crash empties the folder and the pieces can then no longer be
    // reached through it.
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    for (int i = 0; i < folder->childCount(); ++i)
        pieces.emplace_back(&folder->child(i).gameObject());
    ASSERT_EQ(pieces.size(), 4u);
    engine::LogCapture log;
    player->CrashEntireStick();
    // No frame runs before these checks: the throw, the stop and the lose state all take effect
    // within the call.
    EXPECT_EQ(folder->childCount(), 0);
    EXPECT_EQ(movement->speedFactorr, 0);
    EXPECT_FALSE(movement->canHandle);
    EXPECT_EQ(gsm->Count<LoseState>(), 1);
    frames(30);
    int spinning = 0;
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece.alive()) << "no debris: the pieces fall away whole";
        EXPECT_EQ(piece->transform().parent(), nullptr);
        EXPECT_EQ(piece->getComponent<PlayerCollider>(), nullptr) << "no longer part of the stick";
        const auto* body = piece->getComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic) << "a loose body";
        // Torques are random, so one piece may hardly turn. The test asks for at least one that
        // spins faster than 0.01, not for all four.
        spinning += glm::length(body->angularVelocity()) > 0.01f ? 1 : 0;
    }
    EXPECT_GT(spinning, 0) << "the random torques turn the pieces";
    // Read before the second crash, which is expected to log an error of its own.
    for (const auto& e : log.of(engine::LogLevel::Error))
        ADD_FAILURE() << e.message;
    // A second crash finds nothing to throw and a lose after a lose is refused with an error.
    player->CrashEntireStick();
    EXPECT_EQ(gsm->Count<LoseState>(), 1);
}

// ---- heaps and logs -----------------------------------------------------------------------------

TEST_F(StickTest, AHeapSlowsTheRunDownAndBackAndASecondHeapAddsItsOwnPair) {
    run();
    frames(1);
    movement->OnCrashInHeap();
    frames(30); // half of the slow-down
    EXPECT_NEAR(movement->speedFactorr, 0.5f, 1e-4f);
    // Frame 61 of the change, one beyond its full second, so rounding of 1/60 cannot leave the way
    // back unfinished.
    frames(31);
    EXPECT_NEAR(movement->speedFactorr, 1.0f, 1e-4f);
    movement->OnCrashInHeap();
    frames(15);
    // The factor is already below 1 here. A second pair that returned to the value it found would
    // end there, so each pair has to undo just the change it made itself.
    movement->OnCrashInHeap(); // runs alongside the first
    frames(60);
    EXPECT_NEAR(movement->speedFactorr, 1.0f, 1e-4f) << "both pairs end back at 1";
}

TEST_F(StickTest, TheStickSmashesAHeapOnce) {
    engine::SceneObject& heapObject = world.createObject("heap");
    heapObject.transform().setPosition({0.3f, 0.7f, 3});
    heapObject.addComponent<engine::BoxCollider>().size = {1, 1, 1};
    heapObject.addComponent<engine::MeshRenderer>();
    auto& heap = heapObject.addComponent<Heap>();
    engine::SceneObject& debris = world.createObject("debris");
    // Switched off at first, so finding it active later is the heap's doing.
    debris.setActive(false);
    heap._debris = &debris;
    run();
    // The heap's near face is at z = 2.5 and the stick starts at 0.3, so they meet after about a
    // third of a second. Less than the full second of speed change is left, which is why the
    // factor is still below 1 at the end.
    frames(60);
    EXPECT_TRUE(heap.isObjectInside);
    EXPECT_TRUE(debris.activeSelf());
    EXPECT_FALSE(heapObject.getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(heapObject.getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_LT(movement->speedFactorr, 1.0f) << "slowing down";
    EXPECT_EQ(folder->childCount(), 1) << "a heap takes no piece";
}

TEST_F(StickTest, ALogHopsTheStickInPlaceAndASecondLogDuringTheHopIsUsedUp) {
    auto log = [&](float z, float height) -> LogFlyObstacle& {
        engine::SceneObject& o = world.createObject("log");
        o.transform().setPosition({1, 0.7f, z});
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // Six wide around x = 1 covers -2 to 4, so the stick cannot pass beside it.
        box.size = {6, height, 0.3f};
        return o.addComponent<LogFlyObstacle>();
    };
    LogFlyObstacle& first = log(2.0f, 0.4f);
    // It lies 0.9 behind the first, which is 0.15 s or nine frames at speed 6, so the hop of 0.5 s
    // is still under way. Height 4 around 0.7 reaches up to 2.7, above the stick's highest point
    // of 1.7.
    LogFlyObstacle& second = log(2.9f, 4.0f); // tall enough to meet the stick in the air
    frames(1);
    run();
    float apex = 0;
    bool sawSecond = false;
    for (int i = 0; i < 60; ++i) {
        world.frame(kFrame);
        apex = std::max(apex, folder->localPosition().y - 0.7f);
        // The hop is checked only on the frame where the second log is first seen as used; after
        // the landing the flag is false again.
        if (second.isObjectInside && !sawSecond) {
            sawSecond = true;
            EXPECT_TRUE(player->isJumpingOnLog) << "the second log came during the hop";
        }
    }
    EXPECT_TRUE(first.isObjectInside);
    EXPECT_TRUE(second.isObjectInside) << "each log counts as used";
    EXPECT_NEAR(apex, 1.0f, 0.05f) << "one hop of the preset's height";
    EXPECT_FALSE(player->isJumpingOnLog);
    EXPECT_NEAR(folder->localPosition().y, 0.7f, 1e-4f) << "lands where it started";
    EXPECT_TRUE(settings->player.logFlyJump.toIsZero);
}

// ---- level checks -------------------------------------------------------------------------------

TEST_F(StickTest, ALevelIsCheckedForWhatTheRunNeeds) {
    // Runs both checks on the world as it stands, with no frame between, so a change shows at the
    // next call.
    auto errorsOf = [&] {
        auto errors = CheckLevelForRun("Level_1", world);
        for (auto& e : CheckLevelTrack("Level_1", world))
            errors.push_back(e);
        return errors;
    };
    // Matches a part of the text, so the expected string can leave out the rest of a message.
    auto has = [](const std::vector<std::string>& errors, const std::string& fragment) {
        for (const auto& e : errors)
            if (e.find(fragment) != std::string::npos) return true;
        return false;
    };
    // The fixture builds neither a finish nor a tutorial. Both must be reported by one call, so
    // checking has to go on after the first error.
    auto errors = errorsOf();
    EXPECT_TRUE(has(errors, "0 Finish components")) << errors.size();
    EXPECT_TRUE(has(errors, "no active Tutorial"));
    EXPECT_TRUE(CheckLevelForRun("MainMenu", world).empty()) << "only levels are checked";

    world.createObject("finish").addComponent<Finish>();
    auto& tutorial = world.createObject("tutorial").addComponent<Tutorial>();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errorsOf().empty()) << errorsOf().front();

    struct Case {
        const char* what;
        // The cases share one level and run in order, so mendIt has to make it valid again. It
        // need not restore the fixture's value: thrown passengers start on layer 3 and get layer
        // 31, since one named layer is enough.
        std::function<void()> breakIt, mendIt;
        const char* expected;
    };
    engine::SceneObject* parent = &world.createObject("track");
    // The rotated and scaled cases need a parent to change. Passing true keeps the player where it
    // stands, and a parent without turn or scale is no error in itself.
    playerObject->transform().setParent(&parent->transform(), true);
    // clang-format off
    const Case cases[] = {
        {"inactive tutorial", [&] { tutorial.gameObject().setActive(false); }, [&] { tutorial.gameObject().setActive(true); },
         "no active Tutorial"},
        {"rotated parent", [&] { parent->transform().setEulerAngles({0, 20, 0}); }, [&] { parent->transform().setEulerAngles({0, 0, 0}); },
         "is rotated or scaled"},
        {"scaled parent", [&] { parent->transform().setLocalScale({2, 2, 2}); }, [&] { parent->transform().setLocalScale({1, 1, 1}); },
         "is rotated or scaled"},
        {"unmarked starting piece", [&] { world.destroy(*startPiece->getComponent<PlayerCollider>()); },
         [&] { startPiece->addComponent<PlayerCollider>(); }, "has no PlayerCollider"},
        {"camera looking away", [&] { camera->transform().setEulerAngles({0, 180, 0}); }, [&] { camera->transform().setEulerAngles({35, 0, 0}); },
         "does not see the road"},
        {"no ground layer", [&] { settings->player.groundLayer = engine::LayerMask{1u << 3}; },
         [&] { settings->player.groundLayer = engine::LayerMask{1u << kGround}; }, "no solid collider on the ground layer"},
        {"a second piece authored in the folder", [&] { makePiece(false).transform().setParent(folder, false); },
         [&] { world.destroy(folder->child(1).gameObject()); world.flushRemovals(); }, "holds 2 pieces; it must hold only the starting piece"},
        {"scaled starting piece", [&] { startPiece->transform().setLocalScale({0.2f, 0.2f, 1}); },
         [&] { startPiece->transform().setLocalScale({1, 1, 1}); }, "\"piece\" is scaled; expected an unscaled piece with its mesh on a scaled child"},
        {"slow motion of 0", [&] { settings->obstacles.crashTimeScale = 0; }, [&] { settings->obstacles.crashTimeScale = 0.3f; },
         "resources/GameplaySettings.json: obstacles.crashTimeScale: expected a time scale above 0"},
        {"negative slow motion", [&] { settings->obstacles.crashTimeScale = -0.5f; }, [&] { settings->obstacles.crashTimeScale = 0.3f; },
         "found -0.5; the game would stand still"},
        {"no layer for thrown passengers", [&] { settings->passengers.thrownPassengers = engine::LayerMask{0}; },
         [&] { settings->passengers.thrownPassengers = engine::LayerMask{1u << 31}; },
         "resources/GameplaySettings.json: passengers.thrownPassengers: expected a layer mask naming at least one layer"},
        {"thrown riders resting at 0 m/s", [&] { settings->passengers.thrownSleepSpeed = 0; },
         [&] { settings->passengers.thrownSleepSpeed = 0.8f; }, "passengers.thrownSleepSpeed: expected a speed above 0"},
        {"thrown riders resting for no time", [&] { settings->passengers.thrownSleepTime = -1; },
         [&] { settings->passengers.thrownSleepTime = 0.5f; }, "passengers.thrownSleepTime: expected a time above 0"},
        {"thrown riders solved with -1 passes", [&] { settings->passengers.thrownSolverIterations = -1; },
         [&] { settings->passengers.thrownSolverIterations = 4; }, "passengers.thrownSolverIterations: expected 0"},
        {"melt recovery of 1", [&] { settings->player.meltRecoverySpeedFactor = 1.0f; },
         [&] { settings->player.meltRecoverySpeedFactor = 0.9f; }, "meltRecoverySpeedFactor: expected a number from 0 to below 1"},
        {"melt recovery above 1", [&] { settings->player.meltRecoverySpeedFactor = 1.5f; },
         [&] { settings->player.meltRecoverySpeedFactor = 0.9f; }, "a sunk piece would never rise"},
        {"road of width 0", [&] { settings->road.width = 0; }, [&] { settings->road.width = 4; }, "road.width: expected a width above 0"},
        {"road of negative width", [&] { settings->road.width = -2; }, [&] { settings->road.width = 4; }, "road.width: expected a width above 0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        c.breakIt();
        // An example of a value at its limit is a melt recovery of 1: a height times 1 stays the
        // same, so it is refused, while the 0.9 set by the mend passes.
        EXPECT_TRUE(has(errorsOf(), c.expected)) << c.what;
        // A destroyed object leaves the world later, so the case with a second piece also flushes
        // removals; otherwise the folder could still hold 2 pieces at the check below.
        c.mendIt();
        // An empty list shows that the error came from this break alone and that the next case
        // starts from a valid level.
        EXPECT_TRUE(errorsOf().empty()) << c.what << ": " << (errorsOf().empty() ? "" : errorsOf().front());
    }
}
