/*
 * Follows state pushes from the machine to the virtual callbacks of GameStateMachineUser.
 * Recorders write their callbacks into one shared list, so the order among several users can be
 * compared as a single sequence. AddUser places a user and then gives it the list and a label, and
 * StateMachine() supplies the machine that the test pushes to. Further tests cover when a user
 * binds, what happens after a user or machine is removed, and a callback that throws.
 */
#include "CoreFixture.h"

#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/GameStateMachineUser.h"
#include "game/core/LoseState.h"
#include "game/core/PauseState.h"
#include "game/core/PostgameState.h"
#include "game/core/RunningState.h"
#include "game/core/WinState.h"

#include <functional>
#include <stdexcept>

using namespace Zemra;
using Names = std::vector<std::string>;

namespace {

/// Writes "label.callback" for every state callback it receives.
class Recorder : public GameStateMachineUser {
  public:
    // Stays null until the test sets it, and Note drops whatever arrives before then.
    Names* calls = nullptr;
    std::string label;

  protected:
    void OnGameRun() override { Note("run"); }
    void OnGamePause() override { Note("pause"); }
    void OnGameWin() override { Note("win"); }
    void OnGameLose() override { Note("lose"); }
    void OnPostgame() override { Note("postgame"); }
    void OnGameFinish() override { Note("finish"); }
    void Note(const char* what) {
        if (calls) calls->push_back(label + "." + what);
    }
};

// Replaces the win callback alone; the others, OnGameFinish among them, still record as in
// Recorder.
class ThrowingUser : public Recorder {
  protected:
    void OnGameWin() override { throw std::runtime_error("no save"); }
};

} // namespace

class GameStateMachineUserTest : public CoreFixture {
  protected:
    template <class T = Recorder> T& AddUser(const std::string& label) {
        // The user goes into the current world, so inside the case loop it lands in that case's
        // world and not in the fixture's.
        T& user = engine::World::current().createObject(label).addComponent<T>();
        user.calls = &calls;
        user.label = label;
        return user;
    }
    Names calls;
};

TEST_F(GameStateMachineUserTest, CallbacksRunInBindingOrderWithFinishAfterTheOutcome) {
    using Push = std::function<void(GameStateMachine&)>;
    // In the expected lists a user's finish follows its own win or lose at once, before the next
    // user is called: "A.win", "A.finish", "B.win". Returning from a pause is a second push of
    // RunningState and arrives as another "run", as there is no separate callback for it.
    struct Case {
        std::string name;
        std::vector<Push> pushes;
        Names expected;
    };
    const Push run = [](GameStateMachine& m) { m.Push<RunningState>(); };
    // clang-format off
    const std::vector<Case> cases = {
        {"win",
         {run, [](GameStateMachine& m) { m.Push<WinState>(); },
          [](GameStateMachine& m) { m.Push<PostgameState>(); }},
         {"A.run", "B.run", "A.win", "A.finish", "B.win", "B.finish", "A.postgame", "B.postgame"}},
        {"lose",
         {run, [](GameStateMachine& m) { m.Push<LoseState>(); }},
         {"A.run", "B.run", "A.lose", "A.finish", "B.lose", "B.finish"}},
        {"pause",
         {run, [](GameStateMachine& m) { m.Push<PauseState>(); }, run},
         {"A.run", "B.run", "A.pause", "B.pause", "A.run", "B.run"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World caseWorld; // a fresh scene with its own machine
        calls.clear();
        // A is created before B and so binds first, which is what puts A ahead of B in the
        // expected lists.
        AddUser("A");
        Recorder& b = AddUser("B");
        GameStateMachine* machine = b.StateMachine();
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->gameObject().name(), "GameStateMachine [created at runtime]");
        for (const Push& push : c.pushes)
            push(*machine);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(GameStateMachineUserTest, BindsOncePerMachineWhicheverComesFirst) {
    // StateMachine used before the creation hook: the hook must not bind a second time.
    engine::SceneObject& object = world.createObject("Early");
    // Switched off before the component is added, so the creation hook waits until setActive(true)
    // and StateMachine() can be called ahead of it.
    object.setActive(false);
    Recorder& user = object.addComponent<Recorder>();
    user.calls = &calls;
    user.label = "early";
    GameStateMachine* first = user.StateMachine();
    ASSERT_NE(first, nullptr);
    object.setActive(true);
    first->Push<WinState>();
    // Had the hook bound again, both entries would appear twice.
    EXPECT_EQ(calls, (Names{"early.win", "early.finish"}));

    // The machine removed: the next use finds or creates another and binds to it, once.
    calls.clear();
    world.destroy(first->gameObject());
    // No frame runs after the destroy, so StateMachine() has to notice the removal at once and not
    // hand back the old machine.
    GameStateMachine* second = user.StateMachine();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(user.StateMachine(), second);
    second->Push<LoseState>();
    EXPECT_EQ(calls, (Names{"early.lose", "early.finish"}));
}

TEST_F(GameStateMachineUserTest, RemovedUserIsNotCalled) {
    Recorder& gone = AddUser("gone");
    Recorder& kept = AddUser("kept");
    AddUser("objectGone");
    GameStateMachine* machine = kept.StateMachine();
    // Two ways to go: this removes the component and leaves its object, while the next line
    // removes a whole object with the user on it. The frame that follows lets the world release
    // both before the pushes.
    world.destroy(gone);
    world.destroy(*world.findObject("objectGone"));
    world.frame(1.0f / 60);

    machine->Push<RunningState>();
    machine->Push<WinState>();
    EXPECT_EQ(calls, (Names{"kept.run", "kept.win", "kept.finish"}));
}

TEST_F(GameStateMachineUserTest, ThrowingCallbackIsLoggedWithTheUserClassAndOthersStillRun) {
    ThrowingUser& thrower = AddUser<ThrowingUser>("thrower");
    AddUser("next");
    thrower.StateMachine()->Push<WinState>();
    // "thrower.win" is absent because the override throws instead of noting it, yet
    // "thrower.finish" still arrives: a failing outcome callback does not cost the user its
    // finish. The log names ThrowingUser, the actual class, and not a base.
    EXPECT_EQ(calls, (Names{"thrower.finish", "next.win", "next.finish"}));
    EXPECT_EQ(Errors(), Names{"Exception in a subscriber of WinState (ThrowingUser): no save"});
}

TEST_F(GameStateMachineUserTest, WithoutAMachineAUserBindsNothingAndSaysSoOnce) {
    // Set before the user is added, since otherwise adding it would create a machine.
    Settings().lazyRuntimeCreationEnabled = false;
    Recorder& user = AddUser("lonely");
    // Asked twice on purpose: the error below must still appear a single time.
    EXPECT_EQ(user.StateMachine(), nullptr);
    EXPECT_EQ(user.StateMachine(), nullptr);
    EXPECT_EQ(
        Errors(),
        Names{"No GameStateMachine in the scene and runtime creation is disabled; Recorder skips its work"});

    // A machine placed later is found and bound at the next use.
    GameStateMachine& placed = world.createObject("Machine").addComponent<GameStateMachine>();
    // Creation is still disabled, so this machine can only have been found. The earlier failure
    // must not keep the user from trying again.
    EXPECT_EQ(user.StateMachine(), &placed);
    placed.Push<WinState>();
    EXPECT_EQ(calls, (Names{"lonely.win", "lonely.finish"}));
    EXPECT_EQ(Errors().size(), 1u);
}
