/*
 * Pins down which states GameStateMachine accepts after which, and how an accepted push reaches
 * its subscribers. A table runs each pair of last state and pushed state through IsStatePossible,
 * Push and PushSafely; the other tests cover questions about the history, the order of calls,
 * pushes made from inside a subscriber, subscribers that throw and owners that are removed. States
 * and Make turn the names used in the table into new state objects. Refusals and caught exceptions
 * are read back from the fixture's log through Errors().
 */
#include "CoreFixture.h"

#include "engine/core/Errors.h"
#include "game/core/ChestState.h"
#include "game/core/GameStateMachine.h"
#include "game/core/LoseState.h"
#include "game/core/PauseState.h"
#include "game/core/PostgameState.h"
#include "game/core/RunningState.h"
#include "game/core/WinState.h"

#include <functional>
#include <map>
#include <stdexcept>

using namespace Zemra;
using Names = std::vector<std::string>;

namespace {

using Factory = std::function<std::unique_ptr<GameState>()>;

// Pairs a state's name with a factory and not with an object, because a push takes over the state
// it is given and the tests need a new one each time.
template <class T> std::pair<std::string, Factory> Kind() {
    return {T::SimpleName, [] { return std::make_unique<T>(); }};
}

/// The six states, in the order of the columns below.
const std::vector<std::pair<std::string, Factory>>& States() {
    // clang-format off
    static const std::vector<std::pair<std::string, Factory>> states = {
        Kind<RunningState>(), Kind<PauseState>(), Kind<WinState>(),
        Kind<LoseState>(),    Kind<ChestState>(), Kind<PostgameState>()};
    // clang-format on
    return states;
}

// An unknown name throws instead of returning null, so a misspelt state in a table stops the test
// with its name.
std::unique_ptr<GameState> Make(const std::string& name) {
    for (const auto& [stateName, make] : States())
        if (stateName == name) return make();
    throw std::logic_error("no state " + name);
}

/// @return the message of the InvalidOperationError that push throws, or "" when it throws nothing
std::string ThrownBy(const std::function<void()>& push) {
    // Catches this one exception type; another type passes through and fails the test.
    try {
        push();
    } catch (const engine::InvalidOperationError& e) {
        return e.what();
    }
    return "";
}

// Carries no behaviour. It serves as a component owner for subscriptions, and its class name is
// what the log shows in brackets.
struct Listener : engine::Component {};

} // namespace

class GameStateMachineTest : public CoreFixture {
  protected:
    // Adds a further machine to the same world. Several may exist at once, since the tests here
    // hold their machine by reference and do not look it up.
    GameStateMachine& NewMachine() { return world.createObject("Machine").addComponent<GameStateMachine>(); }
};

TEST_F(GameStateMachineTest, TransitionTableDecidesEveryPushAfterEveryLastState) {
    // A cell's position in the string is the pushed state's index in States(), so reordering that
    // list means reordering the cells. In the row for RunningState, "NYYYYN", column 0 refuses a
    // second RunningState, columns 1 to 4 accept Pause, Win, Lose and Chest, and column 5 refuses
    // PostgameState.
    struct Row {
        Names history;     ///< pushed to reach the row's last state
        std::string cells; ///< per pushed state: Y accepted, N refused, ! thrown (empty history only)
    };
    // clang-format off
    const std::vector<Row> rows = {
        //  history to reach the last state   Running Pause Win Lose Chest Postgame
        {{},                                 "Y!YYYY"},
        {{"RunningState"},                   "NYYYYN"},
        {{"RunningState", "PauseState"},     "YNNNNN"},
        {{"WinState"},                       "NNNNYY"},
        {{"LoseState"},                      "NNNNNY"},
        {{"ChestState"},                     "YYYYNN"},
        {{"PostgameState"},                  "NNNNNN"},
    };
    // clang-format on
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < States().size(); ++column) {
            const std::string& pushed = States()[column].first;
            const std::string last = row.history.empty() ? "(empty)" : row.history.back();
            SCOPED_TRACE(pushed + " after " + last);
            // A new machine per cell, because an accepted push would lengthen the history that the
            // next column starts from.
            GameStateMachine& machine = NewMachine();
            for (const auto& name : row.history)
                machine.Push(Make(name));
            int heard = 0;
            // Subscribed after the history has been pushed, so heard counts the push under test
            // and nothing before it.
            machine.On<GameState>([&] { ++heard; });
            log.clear();

            switch (row.cells[column]) {
            case 'Y':
                // The state asked about is a throwaway that lives until the end of the statement;
                // the push below gets another of its own.
                EXPECT_TRUE(machine.IsStatePossible(*Make(pushed)));
                machine.Push(Make(pushed));
                ASSERT_NE(machine.Last(), nullptr);
                EXPECT_EQ(machine.Last()->ToString(), pushed);
                EXPECT_EQ(machine.PushedStatesNames().size(), row.history.size() + 1);
                EXPECT_EQ(heard, 1);
                EXPECT_TRUE(log.entries().empty());
                break;
            case 'N':
                EXPECT_FALSE(machine.IsStatePossible(*Make(pushed)));
                // PushSafely comes first because it refuses silently: the log must still be empty
                // before Push refuses the same state with an error. Neither attempt may alter the
                // history or reach a subscriber.
                machine.PushSafely(Make(pushed));
                EXPECT_TRUE(log.entries().empty());
                machine.Push(Make(pushed));
                EXPECT_EQ(Errors(), Names{pushed + " can't go after " + last});
                EXPECT_EQ(machine.PushedStatesNames(), row.history);
                EXPECT_EQ(heard, 0);
                break;
            case '!':
                // The first-state rule is not part of IsStatePossible; both pushes throw.
                EXPECT_TRUE(machine.IsStatePossible(*Make(pushed)));
                EXPECT_EQ(ThrownBy([&] { machine.Push(Make(pushed)); }), pushed + " can't be the first!");
                EXPECT_EQ(ThrownBy([&] { machine.PushSafely(Make(pushed)); }),
                          pushed + " can't be the first!");
                EXPECT_TRUE(machine.IsEmpty());
                EXPECT_EQ(heard, 0);
                break;
            }
        }
    }
}

TEST_F(GameStateMachineTest, GameIsActiveOnlyWhileRunningOrInAChest) {
    const std::map<std::string, bool> active = {{"RunningState", true}, {"PauseState", false},
                                                {"WinState", false},    {"LoseState", false},
                                                {"ChestState", true},   {"PostgameState", false}};
    // at() throws for a name the map lacks, so a state added to States() must be given an entry in
    // the map too.
    for (const auto& [name, make] : States())
        EXPECT_EQ(make()->IsGameActiveDuringState(), active.at(name)) << name;
}

TEST_F(GameStateMachineTest, HistoryIsAskedByExactClass) {
    GameStateMachine& machine = NewMachine();
    EXPECT_TRUE(machine.IsEmpty());
    EXPECT_EQ(machine.Last(), nullptr);
    EXPECT_TRUE(machine.PushedStatesNames().empty());
    EXPECT_EQ(machine.Count<RunningState>(), 0);

    machine.Push<RunningState>();
    machine.Push<WinState>();
    machine.Push<PostgameState>();
    EXPECT_EQ(machine.PushedStatesNames(), (Names{"RunningState", "WinState", "PostgameState"}));
    EXPECT_EQ(machine.Count<RunningState>(), 1);
    // All three pushed states are GameStates, yet the answer is false: the history compares the
    // exact class and ignores base classes.
    EXPECT_FALSE(machine.Was<GameState>());
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((machine.WasAny<WinState, LoseState>()));
    EXPECT_FALSE((machine.WasAny<LoseState, PauseState>()));
    EXPECT_EQ(machine.Last()->ToString(), "PostgameState");
}

TEST_F(GameStateMachineTest, PushCallsSubscribersOfItsClassInOrderThenThoseOfGameState) {
    GameStateMachine& machine = NewMachine();
    Names calls;
    // Registered first but expected last, which shows that the class's own list is walked before
    // the one of GameState.
    machine.On<GameState>([&] { calls.push_back("any " + machine.Last()->ToString()); });
    machine.On<WinState>([&] {
        calls.push_back("win");
        // Added while the WinState list is being walked, this one is still called in the same
        // push. It joins the end of that list, so it runs after "one of three" and before the
        // GameState subscriber.
        machine.On<WinState>([&] { calls.push_back("added during the walk"); });
    });
    machine.On<WinState>(nullptr); // dropped; the walk goes on with the next one
    // One function is entered for several classes at once, and a push of WinState calls it once.
    machine.On<LoseState, WinState>([&] { calls.push_back("lose or win"); });
    machine.On<RunningState, PauseState, WinState>([&] { calls.push_back("one of three"); });

    machine.Push<WinState>();
    EXPECT_EQ(calls, (Names{"win", "lose or win", "one of three", "added during the walk", "any WinState"}));

    calls.clear();
    // PostgameState has no subscribers of its own here, so the GameState one is the only call.
    machine.Push<PostgameState>();
    EXPECT_EQ(calls, Names{"any PostgameState"});
}

TEST_F(GameStateMachineTest, PushFromASubscriberIsHandledInsideTheOuterEmission) {
    GameStateMachine& machine = NewMachine();
    Names calls;
    machine.On<RunningState>([&] {
        calls.push_back("running 1");
        machine.Push<WinState>();
    });
    machine.On<RunningState>([&] { calls.push_back("running 2 sees " + machine.Last()->ToString()); });
    machine.On<WinState>([&] { calls.push_back("win"); });
    machine.On<GameState>([&] { calls.push_back("any sees " + machine.Last()->ToString()); });

    machine.Push<RunningState>();
    // The inner push runs to its end first: "win", then "any sees WinState". The outer walk then
    // resumes with the second RunningState subscriber and its own GameState call. Both read Last()
    // at the time they are called, so they see WinState although RunningState is being announced.
    EXPECT_EQ(calls, (Names{"running 1", "win", "any sees WinState", "running 2 sees WinState",
                            "any sees WinState"}));
    EXPECT_EQ(machine.PushedStatesNames(), (Names{"RunningState", "WinState"}));
}

TEST_F(GameStateMachineTest, SubscriberRemovedDuringANestedEmissionHidesNoOther) {
    // The second subscriber removes the first one's owner and pushes again while the outer walk of the same
    // list is past the first one: the third must still hear both pushes.
    GameStateMachine& machine = NewMachine();
    engine::SceneObject& doomed = world.createObject("Doomed");
    int doomedCalls = 0, thirdCalls = 0;
    // Passing an object as the owner ties the subscription to it, so destroying the object ends
    // the calls.
    machine.On<GameState>([&] { ++doomedCalls; }, &doomed);
    machine.On<GameState>([&] {
        // Without this check the nested WinState push would enter the body again and destroy the
        // same object a second time.
        if (machine.Last()->ToString() != "RunningState") return;
        world.destroy(doomed);
        machine.Push<WinState>();
    });
    machine.On<GameState>([&] { ++thirdCalls; });

    machine.Push<RunningState>();
    // The doomed subscriber heard RunningState before it was removed and nothing after. The third
    // one heard WinState from the nested push and then RunningState from the outer one, which
    // makes 2; PostgameState below makes it 3.
    EXPECT_EQ(doomedCalls, 1);
    EXPECT_EQ(thirdCalls, 2);

    machine.Push<PostgameState>();
    EXPECT_EQ(doomedCalls, 1);
    EXPECT_EQ(thirdCalls, 3);
}

TEST_F(GameStateMachineTest, ThrowingSubscriberIsLoggedWithItsStateAndTypeAndTheWalkGoesOn) {
    engine::SceneObject& hub = world.createObject("Hub");
    Listener& ledger = world.createObject("Ledger").addComponent<Listener>();
    // The subscribe step chooses the owner, and the owner decides the end of the message: nothing
    // without one, the object's name for an object, the class name for a component. A value that
    // is not a std::exception, such as 42, has no text to show. Subscribers of GameState are still
    // reported under WinState, the state that was pushed.
    struct Case {
        std::function<void(GameStateMachine&, std::function<void()>)> subscribe;
        std::function<void()> fail;
        std::string error;
    };
    const auto boom = [] { throw std::runtime_error("boom"); };
    // clang-format off
    const std::vector<Case> cases = {
        {[](GameStateMachine& m, auto f) { m.On<WinState>(f); }, boom,
         "Exception in a subscriber of WinState: boom"},
        {[&](GameStateMachine& m, auto f) { m.On<WinState>(f, &hub); }, boom,
         "Exception in a subscriber of WinState (object \"Hub\"): boom"},
        {[&](GameStateMachine& m, auto f) { m.On<WinState>(f, ledger); }, boom,
         "Exception in a subscriber of WinState (Listener): boom"},
        {[](GameStateMachine& m, auto f) { m.On<GameState>(f); }, [] { throw 42; },
         "Unknown exception in a subscriber of WinState"},
        {[&](GameStateMachine& m, auto f) { m.On<GameState>(f, ledger); }, boom,
         "Exception in a subscriber of WinState (Listener): boom"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        GameStateMachine& machine = NewMachine();
        bool nextCalled = false;
        c.subscribe(machine, c.fail);
        machine.On<WinState, GameState>([&] { nextCalled = true; });
        log.clear();
        // The exception has to stop inside Push, so the code that pushes a state never sees a
        // subscriber's failure.
        EXPECT_NO_THROW(machine.Push<WinState>());
        EXPECT_TRUE(nextCalled);
        EXPECT_EQ(Errors(), Names{c.error});
    }
}

TEST_F(GameStateMachineTest, RemovedSubscribersAreNeverCalled) {
    GameStateMachine& machine = NewMachine();
    Listener& listener = world.createObject("Listener").addComponent<Listener>();
    engine::SceneObject& owner = world.createObject("Owner");
    engine::SceneObject& keeper = world.createObject("Keeper");
    Names calls;
    // The owner may be a component, given by reference, or a whole object, given by pointer. The
    // test removes one of each kind and leaves the keeper in place.
    machine.On<GameState>([&] { calls.push_back("component"); }, listener);
    machine.On<GameState>([&] { calls.push_back("owner"); }, &owner);
    machine.On<GameState>([&] { calls.push_back("kept"); }, &keeper);

    // A removal counts at once, before the end of the frame releases the component.
    world.destroy(listener);
    machine.Push<RunningState>();
    EXPECT_EQ(calls, (Names{"owner", "kept"}));

    // And once its memory is gone, nothing of it is touched.
    calls.clear();
    world.destroy(owner);
    world.frame(1.0f / 60);
    // WinState is allowed after RunningState. A refused push would call nobody, and the check for
    // the removed owner would then prove nothing.
    machine.Push<WinState>();
    EXPECT_EQ(calls, Names{"kept"});
}
