// Roof rails: crossing with enough pieces, the crash of a stick too short for the rails (at once or
// after losing pieces on the way), the slide's speeds, the zoom, and the stick centred across the rails.

#include "../cameras/PlayerRig.h"

#include "engine/core/Time.h"
#include "game/cameras/CameraZoom.h"
#include "game/core/LoseState.h"
#include "game/track/PlayerOnceTouchDetector.h"
#include "game/track/RegisterTrackClasses.h"
#include "game/track/RoofRail.h"
#include "game/track/TrackValidators.h"

#include <functional>

#include <cmath>

using namespace Zemra;
using Testing::PlayerRig;

namespace {

struct RoofRailTest : PlayerRig {
    void SetUp() override {
        PlayerRig::SetUp();
        Gameplay::RegisterTrackClasses();
    }
    /// A rail pair at Z 20 with its detectors, rails of `length` metres and a pitch in degrees.
    RoofRail& makeRail(float distance, float pitch = 0, float length = 10) {
        engine::SceneObject& o = world.createObject("rail");
        o.transform().setPosition({0, 0, 20});
        o.transform().setEulerAngles({pitch, 0, 0});
        railOf = &o;
        // Each rail is centred half its length ahead, so with length 10 its centre is at local Z
        // 5. The two rails lie at plus and minus half the spacing, which keeps the pair centred on
        // X 0.
        auto side = [&](const char* name, float x) {
            auto& r = world.createObject(name, &o.transform());
            r.transform().setLocalPosition({x, 1.5f, length / 2});
            r.transform().setLocalScale({0.25f, 0.25f, length});
            return engine::Ref<engine::SceneObject>(&r);
        };
        auto& enterObject = world.createObject("entry", &o.transform());
        auto& exitObject = world.createObject("exit", &o.transform());
        enter = &enterObject.addComponent<PlayerOnceTouchDetector>();
        exit = &exitObject.addComponent<PlayerOnceTouchDetector>();
        o.setActive(false); // fields first, then the enable hook
        auto& rail = o.addComponent<RoofRail>();
        rail._distance = distance;
        // Added to the camera distance on entry: a camera at 10 goes to 13.
        rail._cameraDistanceEffect = 3;
        rail._railBeginAnchor = {1, 1};
        rail._nextRoadStartAnchor = {0, length + 12};
        rail._angleFactor = -2;
        rail._rails = {side("rail 0", -distance / 2), side("rail 1", distance / 2)};
        rail._playerEnterDetector = enter;
        rail._playerFinishDetector = exit;
        o.setActive(true);
        return rail;
    }
    // Looked up on each call, because the tests replace the scene between cases and a stored
    // pointer would belong to the old one.
    GameStateMachine& machine() { return *FindLazy<GameStateMachine>(nullptr); }
    bool lost() { return machine().Was<LoseState>(); }

    // These three refer to the rail made last. Another makeRail overwrites them, and they must not
    // be used after the scene is replaced until a new rail exists.
    engine::SceneObject* railOf = nullptr;
    PlayerOnceTouchDetector* enter = nullptr;
    PlayerOnceTouchDetector* exit = nullptr;
};

} // namespace

// The stick is measured twice, in the air after the entry and again at the exit. With a spacing of
// 4, four pieces cross and three break early; 5 - 2 = 3 pass the first check but fail the second,
// and 6 - 2 = 4 pass both.
TEST_F(RoofRailTest, AStickOfTheRailsSpacingCrossesOneFewerBreaksWhileInTheAir) {
    struct Case {
        const char* name;
        float distance;
        int pieces;
        int lostOnTheWay; ///< pieces dropped during the slide
        bool crosses;
        float lostAt; ///< seconds after the entry (when not crossing)
    };
    // clang-format off
    const Case cases[] = {
        {"exactly the spacing",         4, 4, 0, true,  0},
        {"one piece fewer",             4, 3, 0, false, 0.3f},
        {"long enough, then too short", 4, 5, 2, false, 1.5f},
        {"loses some, still enough",    4, 6, 2, true,  0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the scene for each case, so the cameras, the rail and the player all have to be
        // made again below.
        world.replaceScene(c.name, [] {});
        world.createObject("main camera").addComponent<engine::Camera>().main = true;
        engine::VirtualCamera& cam = world.createObject("cam").addComponent<engine::VirtualCamera>();
        auto& zoom = cam.gameObject().addComponent<CameraZoom>();
        // The starting distance from which the expected zoom values 13 and 10 follow.
        cam.framing.cameraDistance = 10;
        RoofRail& rail = makeRail(c.distance); // made before the player: it finds it when the stick arrives
        // The character starts 1.5 m to the side, so ending at X 0 shows that the crossing really
        // moved it.
        makePlayer(c.pieces, {1.5f, 0, 10});
        run();
        frames(1);
        double entry = engine::Time::time();
        // Raised by hand in place of a touch, which fixes the moment from which the frames below
        // are counted.
        enter->Detected.invoke();
        EXPECT_FALSE(movement->canHandle) << "no steering on the rail";
        EXPECT_FLOAT_EQ(zoom.Zoom(), 13);
        frames(17); // 0.28 s
        EXPECT_FALSE(lost());
        // 17 frames are 0.283 s and 19 are 0.317 s, so the two checks lie on either side of the
        // 0.3 s mark.
        frames(2);
        // Exact comparison works here because the table holds the same literal, not a computed
        // value.
        EXPECT_EQ(lost(), c.lostAt == 0.3f) << "a short stick breaks 0.3 s after the entry, in the air";
        frames(30); // the jump (0.5 s) is over: sliding
        // The losses come after the first check has passed, so only the check at the exit can
        // notice them. The child count guards against dropping from an empty stick.
        for (int i = 0; i < c.lostOnTheWay && folder->childCount() > 0; ++i)
            player->DropLastPiece(false);
        frames(40);
        exit->Detected.invoke();
        frames(1);
        EXPECT_EQ(lost(), !c.crosses);
        if (c.crosses) {
            EXPECT_TRUE(movement->canHandle);
            EXPECT_FLOAT_EQ(movement->speedFactorr, 1);
            EXPECT_FLOAT_EQ(movement->verticalSpeed, 0);
            EXPECT_FLOAT_EQ(zoom.Zoom(), 10) << "the zoom goes back";
            // 40 frames are about 0.67 s, enough for both movements to finish before the position
            // is read.
            frames(40); // the jump off and the swing back
            EXPECT_NEAR(player->transform().position().x, 0, 1e-4f);
            EXPECT_NEAR(glm::length(glm::vec3(folder->localEulerAngles())), 0, 1e-2f)
                << "the stick points forward again";
        } else {
            EXPECT_EQ(folder->childCount(), 0) << "the whole stick breaks";
            EXPECT_FLOAT_EQ(zoom.Zoom(), 13) << "no jump off: the zoom keeps the rail's change";
            EXPECT_FALSE(movement->canHandle);
            if (c.lostAt > 0.3f) {
                EXPECT_GT(engine::Time::time() - entry, 1.0) << "the crash waits for the exit";
            }
        }
        (void)rail;
    }
}

TEST_F(RoofRailTest, TheQuarterTurnCentresTheStickAcrossTheRails) {
    for (int n : {2, 5, 8}) {
        SCOPED_TRACE(n);
        world.replaceScene("centre", [] {});
        // Starts at X 2, away from every expected end position, so the checks fail if the turn
        // does not move the character.
        makePlayer(n, {2, 0, 10});
        makeRail(2);
        run();
        frames(1);
        enter->Detected.invoke();
        frames(40); // both halves of the swing are over
        // Half the distance between the first and last piece, which stand 1 m apart from their
        // neighbours. For n = 5 it is 2, so the character and the first piece end at X -2 and the
        // last piece at X 2.
        const float half = 0.5f * static_cast<float>(n - 1);
        EXPECT_NEAR(player->transform().position().x, -half, 1e-3f);
        EXPECT_NEAR(folder->child(0).position().x, -half, 1e-3f) << "the first piece at the character";
        EXPECT_NEAR(folder->child(n - 1).position().x, half, 1e-3f) << "the last piece across the far rail";
        // Equal Z at both ends means that the stick lies straight across the road.
        EXPECT_NEAR(folder->child(0).position().z, folder->child(n - 1).position().z, 1e-3f);
    }
}

TEST_F(RoofRailTest, TheSlideRunsAtTheRailsSpeedLevelOrDownhillWithoutACameraZoom) {
    struct Case {
        float pitch;
        float speedFactor;
    };
    for (Case c : {Case{0, 0.8f}, Case{6, 1.2f}}) {
        SCOPED_TRACE(c.pitch);
        world.replaceScene("slide", [] {});
        makePlayer(4);
        RoofRail& rail = makeRail(3, c.pitch, 12);
        // Set after the rail has been enabled but before the entry, so the rail has to read the
        // factor when the slide begins and not when it is enabled.
        rail._playerSpeedFactor = c.speedFactor;
        run();
        frames(1);
        enter->Detected.invoke(); // no CameraZoom in this scene: nothing to change, no error
        frames(40);
        EXPECT_FLOAT_EQ(movement->speedFactorr, c.speedFactor);
        // This is the X component of the quaternion, the sine of half the pitch, and not an angle.
        // For 6 degrees it is sin(3 degrees), about 0.0523.
        float qx = railOf->transform().rotation().x;
        // For the sloping case this is -2 * 0.0523 * 12 * 1.2, about -1.51. The level rail has a
        // zero component and so no vertical speed.
        EXPECT_FLOAT_EQ(movement->verticalSpeed, -2 * std::sin(qx) * 12 * c.speedFactor);
        if (c.pitch == 0) {
            EXPECT_FLOAT_EQ(movement->verticalSpeed, 0);
        } else {
            EXPECT_LT(movement->verticalSpeed, 0) << "a rail whose far end is lower sinks";
        }
    }
}

TEST_F(RoofRailTest, ValidationNamesRailsThatAreIncompleteUnevenOrOffCentre) {
    struct Case {
        const char* name;
        // Changes one thing on a rail that is otherwise valid, so the first error reported must be
        // about that change.
        std::function<void(RoofRail&)> spoil;
        const char* expected; ///< part of the first error, or empty for none
    };
    // clang-format off
    const Case cases[] = {
        {"as made",           [](RoofRail&) {},                                                    ""},
        {"no entry detector", [](RoofRail& r) { r._playerEnterDetector = {}; },                    "has no _playerEnterDetector"},
        {"one rail",          [](RoofRail& r) { r._rails.pop_back(); },                            "needs its two rails"},
        {"half a piece",      [](RoofRail& r) { r._distance = 2.5f; },                             "a whole number of pieces"},
        {"off centre",        [](RoofRail& r) { r.transform().setPosition({1, 0, 20}); },          "not centred on world X 0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.replaceScene("check", [] {});
        // A new rail for each case, so that one case's damage does not reach the next.
        RoofRail& rail = makeRail(2);
        c.spoil(rail);
        std::vector<std::string> errors;
        Gameplay::CheckRoofRails("scenes/Level_9.json: ", world, errors);
        if (std::string(c.expected).empty()) {
            // gtest evaluates the streamed message only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            // ASSERT stops the test here, because the lines below read errors[0].
            ASSERT_FALSE(errors.empty());
            // The prefix passed in must come back in the message together with the object's name,
            // so that a reader can find the rail.
            EXPECT_NE(errors[0].find("scenes/Level_9.json: the roof rail \"rail\""), std::string::npos)
                << errors[0];
            EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        }
    }
}
