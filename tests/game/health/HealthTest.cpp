// Health points, hits, healing, death, and kills through a health or without one.

#include "game/health/Health.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/components/TweenDriver.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/health/HealthBar.h"
#include "game/health/HealthSugar.h"
#include "game/health/RegisterHealthClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Zemra::HealthData;
using Zemra::Gameplay::Health;
using Zemra::Utilities::HealthSugar;
namespace fs = std::filesystem;

namespace {

/// What happened, in order, across the health's events and the effects it spawned.
std::vector<std::string> g_story;

/// Stands for a particle effect: it tells the story when it is created, and where.
class EffectProbe : public engine::Component {
  public:
    // Filled from the template's "fields" block before awake() runs, which is why the label can
    // already be pushed there; a field filled later would put an empty string into the story.
    std::string _label;
    void awake() override { g_story.push_back(_label); }
};

// Fixture that gives a test its own world, tween driver and log capture, plus a temporary asset
// folder holding the two effect templates. Event handlers and spawned effects both write to
// g_story, so a single comparison checks their order relative to one another. Asset root, template
// cache and tweens are process-wide, so the constructor sets them and the destructor puts them
// back.
struct HealthTest : ::testing::Test {
    // The old asset root is read in the initializer list, before the body replaces it, so the
    // destructor can restore it.
    HealthTest() : previousRoot(engine::Assets::root()) {
        engine::Log::setTerminalEcho(false);
        Zemra::Gameplay::RegisterHealthClasses();
        engine::ClassBuilder<EffectProbe>("EffectProbe").field("_label", &EffectProbe::_label);
        engine::Tweens::clear();
        // With the driver registered as a system, world.frame() also advances the tweens, so
        // counting frames is enough to get past a kill delay.
        world.addSystem(&driver);
        g_story.clear();
        // The process id keeps test processes running at the same time out of one another's
        // folders.
        root = fs::temp_directory_path() / ("stickrun-health-" + std::to_string(::getpid()));
        fs::create_directories(root / "templates");
        // Writes hit.json and death.json. For "hit" the root object is named "hit" and its probe's
        // label is "hit effect", so tests can find the spawned object by name and see its creation
        // in the story. The stream is a temporary, so the file is closed and complete at the end
        // of the statement.
        for (const char* label : {"hit", "death"})
            std::ofstream(root / "templates" / (std::string(label) + ".json"))
                << R"({"root": {"name": ")" << label
                << R"(", "components": [{"type": "EffectProbe", "fields": {"_label": ")" << label
                << R"( effect"}}]}})";
        engine::Assets::setRoot(root);
        // Tests in one process reuse the same template paths, so entries cached earlier must not
        // stand in for the files just written.
        engine::Template::clearCache();
    }
    // The body runs before the members are destroyed, so the tweens are dropped while the world
    // and its objects still exist. The root is switched back before its folder is deleted.
    ~HealthTest() override {
        engine::Tweens::clear();
        engine::Template::clearCache();
        engine::Assets::setRoot(previousRoot);
        fs::remove_all(root);
    }

    /// A health with a maximum, on a new object (or added to `on`), telling its story.
    Health& MakeHealth(float maxPoints, engine::SceneObject* on = nullptr) {
        // With `on`, the health joins an existing object, which lets a test place it above or
        // below a target in a hierarchy.
        engine::SceneObject& o = on ? *on : world.createObject("target");
        Health& h = o.addComponent<Health>();
        h.SetMaxPoints(maxPoints, true);
        // Subscribed after the first fill, so the story does not begin with "points 10". The value
        // is cut to an int for the text: 7.5 points would read "points 7".
        h.PointsChanged.subscribe(
            [&h] { g_story.push_back("points " + std::to_string(int(h.CurrentPoints()))); });
        h.Damaged.subscribe([] { g_story.push_back("damaged"); });
        h.Died.subscribe([] { g_story.push_back("died"); });
        return h;
    }
    // Loads relative to the fixture's asset root, so Effect("hit") reads templates/hit.json. It
    // must be called after the constructor has set that root.
    engine::TemplateRef Effect(const char* name) {
        return {engine::Template::load(std::string("templates/") + name), name};
    }
    // Steps of a sixtieth of a second: 30 frames make half a second, which is how the delays in
    // the tests translate into frame counts.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(1 / 60.0f);
    }
    // Picks the captured entries of level Error and reduces them to plain text, so a test can
    // require that nothing went wrong or print what did.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.of(engine::LogLevel::Error))
            out.push_back(engine::Log::plainText(e.message));
        return out;
    }

    fs::path previousRoot, root;
    engine::LogCapture log;
    engine::World world;
    engine::TweenDriver driver;
};

} // namespace

// Runs small scripts of hits and heals on a fresh health of 10. Healing is capped: 10 - 5 + 10
// would be 15 but ends at 10. Lowering the maximum without a refill does not cap, so 10 points
// stay above a maximum of 4.
TEST_F(HealthTest, HitsAndHealingMoveThePointsWithinTheMaximum) {
    struct Case {
        const char* name;
        std::function<void(Health&)> act;
        float points;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"hit 5, healed 3", [](Health& h) { h.ApplyDamage(nullptr, 5), h.Heal(3); }, 8},
        {"hit 5, healed 10: no more than the maximum",
         [](Health& h) { h.ApplyDamage(nullptr, 5), h.Heal(10); }, 10},
        {"the maximum lowered without refill keeps the points", [](Health& h) { h.SetMaxPoints(4, false); },
         10},
        {"the maximum raised with refill fills up",
         [](Health& h) { h.ApplyDamage(nullptr, 9), h.SetMaxPoints(12, true); }, 12},
        {"hits add up", [](Health& h) { h.ApplyDamage(nullptr, 2.5f), h.ApplyDamage(nullptr, 2.5f); }, 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        Health& h = MakeHealth(10);
        EXPECT_EQ(h.CurrentPoints(), 10) << "full from the start";
        c.act(h);
        EXPECT_EQ(h.CurrentPoints(), c.points) << c.name;
    }
}

// A hit that is survived changes the points first, then spawns the effect, then raises Damaged, so
// a Damaged handler already sees the new points and the effect.
TEST_F(HealthTest, AHitSpawnsItsEffectWhereTheObjectIsAndNamesTheAttacker) {
    Health& h = MakeHealth(10);
    h._hitEffect = Effect("hit");
    h.transform().setPosition({1, 2, 3});
    engine::SceneObject& attacker = world.createObject("saw");
    g_story.clear();
    h.ApplyDamage(&attacker, 4);
    EXPECT_EQ(g_story, (std::vector<std::string>{"points 6", "hit effect", "damaged"}));
    // LastAttacker() hands out a reference that is compared by address here, so another object
    // with the same name would not pass.
    EXPECT_EQ(h.LastAttacker().get(), &attacker);
    engine::SceneObject* effect = world.findObject("hit");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), glm::vec3(1, 2, 3));
    // The effect takes the object's position but is not attached to it, so it does not move or
    // disappear together with the object that was hit.
    EXPECT_EQ(effect->transform().parent(), nullptr);
}

// A fatal hit takes a different path from a survived one: although a hit effect is set, the story
// holds neither "hit effect" nor "damaged", just the death effect and Died.
TEST_F(HealthTest, DeathRaisesItsEventsInOrderRemovesTheObjectAndIgnoresLaterHits) {
    Health& h = MakeHealth(10);
    h._deathEffect = Effect("death");
    h._hitEffect = Effect("hit");
    // This reference turns empty once the object is destroyed, so it can be tested both inside the
    // Died handler and after the hit.
    engine::Ref<engine::SceneObject> object(h.gameObject());
    // Added after the handler from MakeHealth, so its line follows "died" in the story. It proves
    // that handlers of Died can still use the object.
    h.Died.subscribe([&] { g_story.push_back(object ? "still there while Died runs" : "gone too early"); });
    g_story.clear();
    h.ApplyDamage(nullptr, 10);
    // Checked with no frame in between: the object is gone by the time ApplyDamage returns, so
    // callers must not count on it after a hit.
    if (!object) g_story.push_back("removed");
    EXPECT_EQ(g_story, (std::vector<std::string>{"points 0", "death effect", "died",
                                                 "still there while Died runs", "removed"}));
    g_story.clear();
    h.ApplyDamage(nullptr, 3); // in the same frame: the component is still in memory
    EXPECT_TRUE(g_story.empty()) << "a dead health ignores hits";
    EXPECT_EQ(h.CurrentPoints(), 0);
    // Runs after the last use of h, because the component may be released once the frame ends.
    Frames(1);
}

// Zero counts as misuse just as a negative number does. The last two rows switch on data mode
// without attaching an asset, which makes both healing and setting the maximum throw.
TEST_F(HealthTest, MisuseRaisesItsMessageAndChangesNothing) {
    struct Case {
        const char* message;
        std::function<void(Health&)> act;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"Damage points should be positive!", [](Health& h) { h.ApplyDamage(nullptr, 0); }},
        {"Damage points should be positive!", [](Health& h) { h.ApplyDamage(nullptr, -2); }},
        {"Heal points should be positive!", [](Health& h) { h.Heal(0); }},
        {"Max points should be positive!", [](Health& h) { h.SetMaxPoints(-1, true); }},
        {"Health data is not attached!", [](Health& h) { h.IsHealthDataMode = true, h.Heal(1); }},
        {"Health data is not attached!",
         [](Health& h) { h.IsHealthDataMode = true, h.SetMaxPoints(20, true); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        Health& h = MakeHealth(10);
        h.ApplyDamage(nullptr, 4);
        // Drops the "points 6" and "damaged" lines of the preparing hit, so the emptiness check
        // below covers the misuse alone.
        g_story.clear();
        try {
            c.act(h);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(h.CurrentPoints(), 6) << c.message;
        // Reads the field and not MaxPoints(), since in data mode the getter takes the maximum
        // from the asset, which the last two rows do not have.
        EXPECT_EQ(h._maxPoints, 10) << c.message;
        EXPECT_TRUE(g_story.empty()) << c.message;
    }
}

// In data mode the maximum comes from the attached asset, and both the component's own field and
// SetMaxPoints() lose against it.
TEST_F(HealthTest, DataModeReadsTheAssetAndWithoutItTheHealthNeverFills) {
    auto data = std::make_shared<HealthData>();
    data->maxPoints = 7;
    engine::SceneObject& box = world.createObject("box");
    // An inactive object holds back the creation hook of a component added to it. The mode and the
    // asset can then be set first, and setActive(true) fills the health from them.
    box.setActive(false);
    Health& h = box.addComponent<Health>();
    h.IsHealthDataMode = true;
    h._healthData = {data, "resources/BoxHealth"};
    // A decoy: if the field were used in data mode, the health would start with 100 points and not
    // 7.
    h._maxPoints = 100;
    box.setActive(true);
    EXPECT_EQ(h.CurrentPoints(), 7);
    h.SetMaxPoints(50, true);
    EXPECT_EQ(h.MaxPoints(), 7) << "the asset wins in data mode";

    engine::SceneObject& broken = world.createObject("broken");
    broken.setActive(false);
    Health& without = broken.addComponent<Health>();
    without.IsHealthDataMode = true;
    // The hook's error does not escape from setActive(); it ends up in the log, and the health
    // stays at 0 points.
    broken.setActive(true);
    EXPECT_EQ(without.CurrentPoints(), 0);
    EXPECT_TRUE(log.contains("Health data is not attached!")) << "the creation hook failed and said why";
}

// For an object with a health, the kill is a hit of the maximum dealt by the object itself, so it
// passes through the usual death events. The delay of 0.5 s is 30 frames: after 29 the object must
// live, after 31 it must be gone, which leaves a frame of slack for rounding.
TEST_F(HealthTest, KillSelfDealsTheMaximumAfterTheDelayInRealTimeEvenWhenPaused) {
    Health& h = MakeHealth(10);
    h._deathEffect = Effect("death");
    engine::Ref<engine::SceneObject> object(h.gameObject());
    // Kept for comparing addresses after the object is gone, and not dereferenced.
    engine::SceneObject* self = &h.gameObject();
    engine::SceneObject* attackerAtDeath = nullptr;
    engine::Ref<engine::SceneObject> attacker;
    h.Died.subscribe([&] { // read while the health still lives
        attackerAtDeath = h.LastAttacker().get();
        attacker = h.LastAttacker();
    });
    // With game time stopped, the delay can run out in real time alone.
    engine::Time::setTimeScale(0);
    HealthSugar::KillSelf(object, 0.5f, false);
    Frames(29);
    EXPECT_TRUE(object) << "not before the delay";
    g_story.clear();
    Frames(2);
    EXPECT_FALSE(object);
    EXPECT_EQ(g_story, (std::vector<std::string>{"points 0", "death effect", "died"}));
    EXPECT_EQ(attackerAtDeath, self) << "its own object was the killer";
    EXPECT_FALSE(attacker) << "and is gone";
}

// Without a health there are no points to take away, so the object itself is removed, and with a
// delay of 0 this happens inside the call.
TEST_F(HealthTest, KillsWithoutAHealthRemoveAfterTheDelayOfGameTime) {
    engine::Ref<engine::SceneObject> crate(world.createObject("crate"));
    HealthSugar::KillSelf(crate, 0.5f, false);
    Frames(29);
    EXPECT_TRUE(crate);
    Frames(2);
    EXPECT_FALSE(crate);

    engine::Ref<engine::SceneObject> piece(world.createObject("piece"));
    HealthSugar::KillSelf(piece, 0, false);
    EXPECT_FALSE(piece) << "no delay: gone at once";
    HealthSugar::KillSelf(piece, 0, false); // already gone: nothing to do
    Frames(1);
    EXPECT_TRUE(Errors().empty());
}

// With the hierarchy check, the search goes to the descendants first and turns to the ancestors if
// none has a health. The health that is found dies in place of the target, and what hangs below
// the dying object goes with it.
TEST_F(HealthTest, AKillWithTheHierarchyFindsAHealthBelowFirstThenAbove) {
    struct Case {
        const char* name;
        // The first three columns set up the row; the next three say which objects must still
        // exist afterwards. In the "below wins" row the child's health dies while the parent keeps
        // its own, so target and parent remain.
        bool childHealth, parentHealth, checkHierarchy;
        bool targetRemains, childRemains, parentRemains;
    };
    // clang-format off
    const Case cases[] = {
        {"a child's health dies, the target stays", true, false, true, true, false, true},
        {"an ancestor's health dies and takes the target along", false, true, true, false, false, false},
        {"below wins over above", true, true, true, true, false, true},
        {"without the hierarchy the target is simply removed", true, false, false, false, false, true},
        {"no health anywhere: the target is removed", false, false, true, false, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& parent = world.createObject("parent");
        engine::SceneObject& target = world.createObject("target", &parent.transform());
        engine::SceneObject& child = world.createObject("child", &target.transform());
        if (c.childHealth) MakeHealth(3, &child);
        if (c.parentHealth) MakeHealth(3, &parent);
        engine::Ref<engine::SceneObject> p(parent), t(target), ch(child);
        HealthSugar::Kill(t, p, 0.1f, c.checkHierarchy);
        // The delay of 0.1 s is 6 frames; 8 leave room for rounding.
        Frames(8);
        EXPECT_EQ(bool(t), c.targetRemains);
        EXPECT_EQ(bool(ch), c.childRemains);
        EXPECT_EQ(bool(p), c.parentRemains);
        // Destroying the parent also takes a remaining target or child, so the next row does not
        // find them.
        if (p) world.destroy(*p);
        Frames(1);
    }
}

// A kill is a promise to remove the target, so it has to work even where a hit of the maximum
// cannot bring about a death.
TEST_F(HealthTest, AKillEndsItsTargetEvenWhenTheHealthCannotTakeTheHit) {
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject&)> make;
        const char* error; // logged, or null
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a maximum of 0", [](engine::SceneObject& o) { o.addComponent<Health>(); }, "its maximum is 0"},
        {"a data asset that is missing",
         [](engine::SceneObject& o) {
             // Activating the object with the mode on and no asset makes the creation hook fail,
             // which leaves a health without points.
             o.setActive(false);
             o.addComponent<Health>().IsHealthDataMode = true;
             o.setActive(true);
         },
         "Health data is not attached!"},
        {"a health never filled (its object was never active)",
         [](engine::SceneObject& o) {
             // Stays inactive, so the creation hook does not run and the maximum of 5 is not
             // turned into points.
             o.setActive(false);
             o.addComponent<Health>()._maxPoints = 5;
         },
         nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per case, so a message from the row before cannot satisfy the check below.
        log.clear();
        engine::SceneObject& o = world.createObject("barrel");
        c.make(o);
        engine::Ref<engine::SceneObject> ref(o);
        HealthSugar::KillSelf(ref, 0.1f, false);
        Frames(8);
        EXPECT_FALSE(ref);
        if (c.error) {
            EXPECT_TRUE(log.contains(c.error) && log.contains("\"barrel\""));
        }
    }
}

// Covers a target that disappears while its kill is still waiting, and then a health that outlives
// its kill.
TEST_F(HealthTest, AKillWhoseHealthIsGoneBeforeTheCallDoesNoHarm) {
    Health& h = MakeHealth(10);
    engine::Ref<engine::SceneObject> object(h.gameObject());
    HealthSugar::KillSelf(object, 0.3f, false);
    world.destroy(*object);
    // Runs 0.5 s, well past the delay of 0.3 s, so a kill still pending would have fired. The
    // tween count then shows that nothing was left waiting.
    Frames(30);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(engine::Tweens::system().activeCount(), 0);

    Health& survivor = MakeHealth(10);
    // Without a refill the 10 points stay while the maximum drops to 4. The kill deals the
    // maximum, so 10 - 4 leaves 6 points and the object lives.
    survivor.SetMaxPoints(4, false);
    engine::Ref<engine::SceneObject> kept(survivor.gameObject());
    HealthSugar::KillSelf(kept, 0, false);
    Frames(2);
    EXPECT_TRUE(kept) << "a maximum lowered below the points: the hit leaves the difference";
    EXPECT_EQ(survivor.CurrentPoints(), 6);
}

TEST_F(HealthTest, ABarShowsTheFractionLeftColouredByItsGradientWhileEnabled) {
    Health& h = MakeHealth(10);
    h.ApplyDamage(nullptr, 3);
    engine::SceneObject& ui = world.createObject("bar");
    auto& slider = ui.addComponent<engine::Slider>();
    auto& fill = world.createObject("fill", &ui.transform()).addComponent<engine::UiImage>();
    // The bar is added to an inactive object so that its health, fill and gradient are in place
    // before its hooks run.
    ui.setActive(false);
    auto& bar = ui.addComponent<Zemra::Gameplay::HealthBar>();
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1);
    bar.gradient = engine::Gradient({{0, red}, {1, green}});
    bar.targetHealth = &h;
    bar.fill = &fill;
    ui.setActive(true);
    Frames(1);
    EXPECT_EQ(slider.maxValue(), 10);
    EXPECT_EQ(slider.value(), 10) << "the first frame shows a full bar whatever the points";
    EXPECT_EQ(fill.color, green);

    h.ApplyDamage(nullptr, 3); // 10 - 3 - 3 = 4
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.4f);
    EXPECT_EQ(slider.value(), 4);
    // At 0.4 the gradient is four tenths of the way from red to green, so the red part is 1 - 0.4
    // = 0.6.
    const glm::vec4 at04 = bar.gradient.evaluate(0.4f);
    EXPECT_EQ(fill.color, at04);
    EXPECT_NEAR(fill.color.r, 0.6f, 1e-6f);

    // The refill announces 20 points while the slider's bound is still 10, so the value is cut to
    // 10. The bound then moves to 20, which makes the fraction 10 / 20 = 0.5 and sets the colour.
    h.SetMaxPoints(20, true);
    EXPECT_EQ(slider.maxValue(), 20) << "the bound follows the maximum";
    EXPECT_EQ(slider.value(), 10) << "set before the bound moved: clamped to the old one";
    EXPECT_EQ(fill.color, bar.gradient.evaluate(0.5f));

    bar.setEnabled(false);
    h.ApplyDamage(nullptr, 15);
    EXPECT_EQ(slider.value(), 10) << "a disabled bar does not follow";
    bar.setEnabled(true);
    // Destroyed while enabled and listening, so the heal that follows checks that the health does
    // not call into a bar that is gone.
    world.destroy(ui);
    h.Heal(1); // the bar is gone before its hooks ended: no harm
    Frames(1);
    // The text after << is evaluated on failure alone, so the first error is not read from an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// Loads a health and its bar from a scene file, with the asset and templates given by path and
// objects by reference, then a broken version of the same scene.
TEST_F(HealthTest, ScenesWriteHealthsBarsAndHealthDataByName) {
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "resources");
    std::ofstream(root / "resources" / "BoxHealth.json")
        << R"({"class": "HealthData", "fields": {"maxPoints": 6}})";
    std::ofstream(root / "scenes" / "Level_1.json") << R"({"objects": [
        {"id": "box", "name": "Box", "components": [{"type": "Health", "fields": {
            "_maxPoints": 2, "_healthData": "resources/BoxHealth", "_hitEffect": "templates/hit",
            "_deathEffect": "templates/death", "IsHealthDataMode": true, "ParticlesAreEnabled": false}}]},
        {"id": "bar", "name": "Bar", "components": [
            {"type": "Slider"},
            {"type": "HealthBar", "fields": {"targetHealth": {"ref": "box"}, "fill": {"ref": "bar/Fill"},
                "gradient": {"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": "#00ff00"}]}}}],
         "children": [{"name": "Fill", "components": [{"type": "Image"}]}]}
    ]})";
    // Makes sure that the asset is read from the file just written and not taken from an earlier
    // load.
    engine::SettingsAssets::clearCache();
    engine::Scenes::setBuildList({"Menu", "Level_1"});
    ASSERT_TRUE(engine::Scenes::addScene("Level_1"))
        << (log.entries().empty() ? "" : log.entries()[0].message);
    Health& h = *world.findObject("Box")->getComponent<Health>();
    // The field keeps the 2 from the scene file, while the getter answers with the 6 of the asset.
    EXPECT_EQ(h._maxPoints, 2);
    EXPECT_EQ(h.MaxPoints(), 6) << "data mode";
    EXPECT_EQ(h.CurrentPoints(), 6);
    EXPECT_EQ(h._hitEffect.name, "templates/hit");
    EXPECT_TRUE(h._deathEffect);
    EXPECT_FALSE(h.ParticlesAreEnabled);
    // The bar's first frame shows it full, so it has to pass before the hit for the slider to show
    // 3 / 6 = 0.5.
    Frames(1);
    h.ApplyDamage(nullptr, 3);
    auto& slider = *world.findObject("Bar")->getComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.5f);
    EXPECT_EQ(world.findObject("Fill")->getComponent<engine::UiImage>()->color, glm::vec4(0.5f, 0.5f, 0, 1));

    // Overwrites the scene with two bad fields in one component. Both must be reported, so loading
    // does not stop at the first, and the object must not appear in the world.
    std::ofstream(root / "scenes" / "Level_1.json") << R"({"objects": [{"name": "Crate", "components": [
        {"type": "Health", "fields": {"_maxPoints": "lots", "_healthData": "resources/NoSuchHealth"}}]}]})";
    log.clear();
    EXPECT_FALSE(engine::Scenes::addScene("Level_1"));
    EXPECT_TRUE(
        log.contains("scenes/Level_1.json: objects[0].components[0].fields._maxPoints: expected a number"));
    EXPECT_TRUE(log.contains("fields._healthData: resources/NoSuchHealth.json: cannot be read"));
    EXPECT_EQ(world.findObject("Crate"), nullptr);
    engine::SettingsAssets::clearCache();
}
