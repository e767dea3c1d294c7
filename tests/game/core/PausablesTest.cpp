// Marked objects run only while the game is active: through a run, when one is removed, and across a
// reload of the scene.

#include "FlowFixture.h"

#include "game/core/ChestState.h"
#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/PausablesHub.h"
#include "game/core/PausablesMember.h"
#include "game/core/PostgameState.h"
#include "game/core/RunningState.h"
#include "game/core/SceneLoader.h"
#include "game/core/WinState.h"

using namespace Zemra;

namespace {

const std::string Level1 = R"(
    {"name": "Level", "components": [{"type": "Level"}]},
    {"name": "Saw A", "components": [{"type": "PausablesMember"}]},
    {"name": "Saw B", "components": [{"type": "PausablesMember"}]},
    {"name": "Saw C", "components": [{"type": "PausablesMember"}]},
    {"name": "Services", "components": [{"type": "SceneLoader"}, {"type": "PausablesHub"}]})";

} // namespace

class PausablesTest : public FlowFixture {
  protected:
    /// @return "A" for an active saw, "-" for an inactive one, in the order A, B, C
    std::string Saws() const {
        std::string out;
        for (const char* name : {"Saw A", "Saw B", "Saw C"}) {
            const engine::SceneObject* saw = nullptr;
            for (engine::SceneObject* o : world.objects())
                if (o->name() == name) saw = o;
            out += !saw ? "x" : saw->activeSelf() ? "A" : "-";
        }
        return out;
    }
    GameStateMachine& Machine() { return *FindLazy<GameStateMachine>(); }
};

TEST_F(PausablesTest, MarkedObjectsRunOnlyWhileTheGameIsActive) {
    Open("Level_1", Level1);
    EXPECT_EQ(Saws(), "---") << "off before the first push";
    Machine().Push<RunningState>();
    EXPECT_EQ(Saws(), "AAA");
    Machine().Push<ChestState>();
    EXPECT_EQ(Saws(), "AAA");
    Machine().Push<WinState>();
    EXPECT_EQ(Saws(), "---");
    Machine().Push<PostgameState>();
    EXPECT_EQ(Saws(), "---");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PausablesTest, RemovedMemberIsDroppedAtTheNextPushAndTheOneAfterItIsStillSwitched) {
    Open("Level_1", Level1);
    for (engine::SceneObject* o : world.objects())
        if (o->name() == "Saw B") world.destroy(*o);
    Machine().Push<RunningState>();
    EXPECT_EQ(Saws(), "AxA");

    // A member that registers during the run keeps its activity until the next push.
    engine::SceneObject& late = world.createObject("Late saw");
    late.addComponent<PausablesMember>();
    EXPECT_TRUE(late.activeSelf());
    Machine().Push<WinState>();
    EXPECT_FALSE(late.activeSelf());
}

TEST_F(PausablesTest, AfterAReloadTheOldMembersArePurgedAndTheNewOnesSwitched) {
    Open("Level_1", Level1);
    Machine().Push<RunningState>();
    Machine().Push<WinState>();
    world.findFirst<SceneLoader>()->ReloadCurrentScene();
    Frames(2);
    ASSERT_TRUE(Machine().IsEmpty()) << "the scene was loaded again";
    EXPECT_EQ(Saws(), "---");

    Machine().Push<RunningState>();
    EXPECT_EQ(Saws(), "AAA");
    EXPECT_EQ(PausablesHub::Pausables().size(), 3u) << "the members of the old scene are gone from the list";
    for (const auto& member : PausablesHub::Pausables())
        EXPECT_TRUE(member.alive());
}

TEST_F(PausablesTest, WithoutAStateMachineAndNoRuntimeCreationEachCallerLogsOnceAndSkipsItsWork) {
    // The scene has no state machine and none may be created: the hub leaves its members running
    // instead of switching them off for good, and each caller names the machine and itself once.
    Settings().lazyRuntimeCreationEnabled = false;
    Open("Level_1", Level1);
    EXPECT_EQ(Saws(), "AAA") << "nothing switches them, so they stay as they are";
    EXPECT_EQ(Errors(), (std::vector<std::string>{"No GameStateMachine in the scene and runtime creation is "
                                                  "disabled; PausablesHub skips its work"}));
    log.clear();
    Frames(3);
    EXPECT_TRUE(Errors().empty()) << "once only";
    world.findFirst<SceneLoader>()->StartSceneLoading("Level_1");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"No GameStateMachine in the scene and runtime creation is "
                                                  "disabled; SceneLoader skips its work"}));
}
