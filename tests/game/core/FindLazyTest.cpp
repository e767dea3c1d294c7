/*
 * Exercises the lookup of services that are created on demand: an active, enabled service is
 * returned, otherwise a new object is made for it unless the settings forbid creation. FindLazy
 * itself logs only when it meets duplicates, while RequireLazy adds an error that names the
 * service and the component asking for it. The tests share the fixture's world, settings and log,
 * apart from the case table, which opens a new world for each case.
 */
#include "CoreFixture.h"

#include "game/core/FindLazy.h"
#include "game/core/GameStateMachine.h"
#include "game/core/GameStateMachineUser.h"
#include "game/core/WinState.h"

#include <functional>

using namespace Zemra;
using Names = std::vector<std::string>;

namespace {

/// A service that notes which of its hooks have run.
struct Probe : engine::Component, ILazy {
    // Both flags start false and are set by the hooks alone, so a test can tell whether FindLazy
    // ran the hooks before it returned.
    bool awoken = false;
    bool enabled = false;
    void awake() override { awoken = true; }
    void onEnable() override { enabled = true; }
};

/// A service that is also a state machine user, as the level database is.
class Ledger : public GameStateMachineUser, public ILazy {
  public:
    bool won = false;

  protected:
    void OnGameWin() override { won = true; }
};

// Its class name is what RequireLazy puts before "skips its work" in the error, so renaming it
// changes the expected text.
struct Caller : engine::Component {};

} // namespace

using FindLazyTest = CoreFixture;

TEST_F(FindLazyTest, MissingServiceIsCreatedSetUpAndThenFound) {
    Probe* probe = FindLazy<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->awoken);
    EXPECT_TRUE(probe->enabled);
    EXPECT_EQ(probe->gameObject().name(), "Probe [created at runtime]");
    EXPECT_TRUE(probe->gameObject().activeInHierarchy());
    EXPECT_EQ(probe->gameObject().scene(), world.activeSceneId());
    // A second lookup must return the same pointer, and the object count of 1 shows that it
    // created nothing more.
    EXPECT_EQ(FindLazy<Probe>(), probe);
    EXPECT_EQ(world.objects().size(), 1u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FindLazyTest, ServiceCreatedByALookupHasMadeItsOwnLookupsWhenReturned) {
    Ledger* ledger = FindLazy<Ledger>();
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->gameObject().name(), "Ledger [created at runtime]"); // its own name, not its base's
    const auto machines = world.findAll<GameStateMachine>();
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0]->gameObject().name(), "GameStateMachine [created at runtime]");
    // WinState may open an empty history, so no run has to be pushed first. The test never asks
    // the ledger for its machine, so won turns true only if the ledger bound itself while FindLazy
    // was creating it.
    machines[0]->Push<WinState>();
    EXPECT_TRUE(ledger->won);
}

TEST_F(FindLazyTest, EveryLookupAmongDuplicatesLogsAndReturnsTheFirst) {
    GameStateMachine& first = world.createObject("First").addComponent<GameStateMachine>();
    world.createObject("Second").addComponent<GameStateMachine>();
    EXPECT_EQ(FindLazy<GameStateMachine>(), &first);
    EXPECT_EQ(FindLazy<GameStateMachine>(), &first);
    // Two copies of the same text, one for each lookup: the message is repeated and not held back
    // after the first time.
    EXPECT_EQ(
        Errors(),
        Names(2, "There are more than 1 LazyCreating objects! Please, find the duplicates and remove them."));
}

TEST_F(FindLazyTest, ServiceThatIsNotActiveAndEnabledIsNotFound) {
    // clang-format off
    const std::vector<std::pair<std::string, std::function<void(engine::SceneObject&, Probe&)>>> cases = {
        {"inactive object", [](engine::SceneObject& o, Probe&) { o.setActive(false); }},
        {"inactive parent",
         [](engine::SceneObject& o, Probe&) {
             // The lambda receives just the object and the Probe, so it reaches the world of the
             // running case through World::current().
             engine::SceneObject& parent = engine::World::current().createObject("Parent");
             o.transform().setParent(&parent.transform());
             parent.setActive(false);
         }},
        {"disabled component", [](engine::SceneObject&, Probe& p) { p.setEnabled(false); }},
    };
    // clang-format on
    for (const auto& [name, hide] : cases) {
        SCOPED_TRACE(name);
        // A world per case keeps the Probe created by one case from being found by the next one,
        // which would then never reach creation.
        engine::World caseWorld;
        engine::SceneObject& placed = caseWorld.createObject("Placed");
        Probe& hidden = placed.addComponent<Probe>();
        hide(placed, hidden);
        Probe* found = FindLazy<Probe>();
        ASSERT_NE(found, nullptr);
        // The hidden Probe is neither returned nor switched on; a second one is created beside it.
        EXPECT_NE(found, &hidden);
        EXPECT_EQ(found->gameObject().name(), "Probe [created at runtime]");
    }
}

TEST_F(FindLazyTest, CreationDisabledGivesNothingAndLogsNothing) {
    Settings().lazyRuntimeCreationEnabled = false;
    EXPECT_EQ(FindLazy<Probe>(), nullptr);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FindLazyTest, RequireLazyNamesTheServiceAndTheCallerThatSkipsItsWork) {
    Caller& caller = world.createObject("Caller").addComponent<Caller>();
    Settings().lazyRuntimeCreationEnabled = false;
    EXPECT_EQ(RequireLazy<Probe>(caller), nullptr);
    EXPECT_EQ(Errors(),
              Names{"No Probe in the scene and runtime creation is disabled; Caller skips its work"});

    // Creation stays disabled for this half, so the result can only be the placed Probe. The log
    // is cleared so that the earlier error does not count against it.
    log.clear();
    Probe& placed = world.createObject("Placed").addComponent<Probe>();
    EXPECT_EQ(RequireLazy<Probe>(caller), &placed);
    EXPECT_TRUE(log.entries().empty());
}
