// What the world keeps instead of working it out on every call: world poses behind a dirty flag, the
// activity flag, type checks by class id, the lists of each kind and the tick lists of each hook.

#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <functional>

using namespace engine;

namespace {

/// The local-to-world matrix worked out up the chain, as every call did before poses were kept.
glm::mat4 chainMatrix(const Transform& t) {
    // The grouping matters as well as the factors: translation times rotation first, then scale,
    // then the parent's matrix on the left. Float products round differently when regrouped, so a
    // mathematically equal rewrite could fail the bitwise comparison.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                  glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? chainMatrix(*t.parent()) * m : m;
}
// Normalizes after each parent product, but returns a root's local rotation untouched. Scale plays
// no part, since only the rotations up the chain are combined.
glm::quat chainRotation(const Transform& t) {
    return t.parent() ? glm::normalize(chainRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}

// Stricter than operator==: 0.0 and -0.0 count as different, so a kept pose must come from the
// same arithmetic as the chain. Use it only with plain types without padding, such as the glm
// float types here, because padding bytes would be compared too.
template <class T> bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Deliberately not a Component, so lookups by this type have to go through an interface. The
// virtual functions make it polymorphic, which dynamic_cast needs.
struct Pinger {
    virtual ~Pinger() = default;
    virtual int ping() = 0;
};
/// A component with a second base, so a cast moves the pointer.
class Pinged : public Component, public Pinger {
  public:
    int ping() override { return 7; }
};
class Other : public Component {};

/// Counts its ticks; Only overrides lateUpdate, Quiet declines ticks.
class Ticks : public Component {
  public:
    int updates = 0, lates = 0, fixeds = 0;
    void update() override { ++updates; }
    void lateUpdate() override { ++lates; }
    void fixedUpdate() override { ++fixeds; }
};
class OnlyLate : public Component {
  public:
    int lates = 0;
    void lateUpdate() override { ++lates; }
};
// Inherits all three counting hooks from Ticks, so a count above zero would show that wantsTicks()
// was ignored.
class Quiet : public Ticks {
  public:
    bool wantsTicks() const override { return false; }
};

struct KeptStateTest : ::testing::Test {
    KeptStateTest() { Log::setTerminalEcho(false); }
    // The echo setting is static and outlives the fixture, so it is switched back on for tests
    // that run later in the same process.
    ~KeptStateTest() override { Log::setTerminalEcho(true); }
    World world;
};

} // namespace

TEST_F(KeptStateTest, KeptWorldPosesFollowEveryChangeUpTheChainBitForBit) {
    Transform& top = world.createObject("top").transform();
    Transform& mid = world.createObject("mid", &top).transform();
    Transform& leaf = world.createObject("leaf", &mid).transform();
    Transform& elsewhere = world.createObject("elsewhere").transform();
    // Turned in advance so that moving the middle under it brings a rotation into the chain that
    // the old parent did not have.
    elsewhere.setLocalEulerAngles({10, 20, 30});
    leaf.setLocalPosition({0.3f, 0.1f, 2});
    // clang-format off
    const struct { const char* what; std::function<void()> change; } changes[] = {
        {"the top moves",             [&] { top.setLocalPosition({1.1f, -2, 3.7f}); }},
        {"the middle turns",          [&] { mid.setLocalEulerAngles({0, 33.3f, 12}); }},
        {"the top scales",            [&] { top.setLocalScale({2, 0.5f, 1.5f}); }},
        {"the leaf is placed",        [&] { leaf.setPosition({4, 5, 6}); }},
        {"the leaf turns in world",   [&] { leaf.setRotation(glm::quat(glm::vec3(0.2f, 0.4f, 0.1f))); }},
        {"the middle changes parent", [&] { mid.setParent(&elsewhere, true); }},
        {"the new parent moves",      [&] { elsewhere.translate({0, 0, -9}); }},
        {"the middle goes to the root", [&] { mid.setParent(nullptr, false); }},
        {"it comes back",             [&] { mid.setParentAt(&top, 0, true); }},
    };
    // clang-format on
    for (const auto& c : changes) {
        (void)leaf.localToWorld(); // kept before the change
        // The changes build on each other and their order counts: "the new parent moves" reaches
        // the leaf only because the entry before it put the middle under elsewhere.
        c.change();
        for (const Transform* t : {&top, &mid, &leaf}) {
            EXPECT_TRUE(sameBits(t->localToWorld(), chainMatrix(*t)))
                << c.what << ": " << t->gameObject().name();
            EXPECT_TRUE(sameBits(t->rotation(), chainRotation(*t)))
                << c.what << ": " << t->gameObject().name();
            // The expected position is the local position carried through the parent's matrix,
            // with w = 1 so that the parent's translation applies. A root has no matrix to go
            // through and must return its local position exactly.
            const glm::vec3 p = t->parent()
                                    ? glm::vec3(chainMatrix(*t->parent()) * glm::vec4(t->localPosition(), 1))
                                    : t->localPosition();
            EXPECT_TRUE(sameBits(t->position(), p)) << c.what << ": " << t->gameObject().name();
        }
    }
}

TEST_F(KeptStateTest, TheActivityFlagFollowsActiveFlagsParentsAndRemoval) {
    SceneObject& a = world.createObject("a");
    SceneObject& b = world.createObject("b", &a.transform());
    SceneObject& c = world.createObject("c", &b.transform());
    SceneObject& off = world.createObject("off");
    off.setActive(false);
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy()) << "a grandparent switched off";
    // Switched off while the grandparent already is, so its effective state does not change here;
    // the flag still has to be remembered for when the grandparent comes back.
    c.setActive(false);
    a.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy()) << "its own flag is still off";
    c.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    b.transform().setParent(&off.transform());
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy()) << "moved under an inactive object with its parent";
    SceneObject& late = world.createObject("late", &c.transform());
    EXPECT_FALSE(late.activeInHierarchy()) << "created under an inactive chain";
    b.transform().setParent(nullptr);
    EXPECT_TRUE(late.activeInHierarchy()) << "back at the root";
    // No flush follows, so the check on the child below covers the time between the request and
    // the actual removal.
    world.destroy(b);
    EXPECT_FALSE(c.activeInHierarchy()) << "removal reads inactive at once";
}

TEST_F(KeptStateTest, TypeChecksByClassIdAgreeWithDynamicCastAndKindListsFollowAddAndRemoval) {
    SceneObject& o = world.createObject("o");
    Other& other = o.addComponent<Other>();
    // Lookups of a kind before and after components of it come and go.
    EXPECT_EQ(world.findFirst<Pinger>(), nullptr);
    Pinged& pinged = o.addComponent<Pinged>();
    o.attach(std::make_unique<Pinged>()); // attached without its type known at compile time
    for (Component* c : {static_cast<Component*>(&other), static_cast<Component*>(&pinged)}) {
        // For the plain component both sides are null. For the other one this is a cast across to
        // the second base, so the result must be the adjusted pointer.
        EXPECT_EQ(componentAs<Pinger>(c), dynamic_cast<Pinger*>(c));
        EXPECT_EQ(componentAs<Pinger>(c), dynamic_cast<Pinger*>(c)) << "the kept answer";
        EXPECT_EQ(componentAs<Pinged>(c), dynamic_cast<Pinged*>(c));
    }
    ASSERT_NE(o.getComponent<Pinger>(), nullptr);
    EXPECT_EQ(o.getComponent<Pinger>()->ping(), 7);
    EXPECT_EQ(world.findAll<Pinger>().size(), 2u);
    // Two are listed at this point. The removal is only queued, so the reference stays valid until
    // flushRemovals() and must not be used after it.
    world.destroy(pinged);
    EXPECT_EQ(world.findAll<Pinger>().size(), 1u) << "a removed one is skipped at once";
    world.flushRemovals();
    EXPECT_EQ(world.kindList<Pinger>().size(), 1u) << "and leaves the list when freed";
    EXPECT_EQ(world.findAll<Other>(), std::vector<Other*>{&other});
}

TEST_F(KeptStateTest, ComponentsTickOnlyForTheHooksTheirClassOverrides) {
    SceneObject& o = world.createObject("o");
    Ticks& ticks = o.addComponent<Ticks>();
    OnlyLate& late = o.addComponent<OnlyLate>();
    Quiet& quiet = o.addComponent<Quiet>();
    auto unknown = std::make_unique<Ticks>();
    // Taken before the move below, which leaves the unique_ptr empty.
    Ticks& attached = *unknown;
    o.attach(std::move(unknown));
    EXPECT_EQ(late.overriddenHooks(), Component::kLateUpdateHook);
    // The class inherits overrides of both hooks, so these bits are clear only because it declines
    // ticks.
    EXPECT_EQ(quiet.overriddenHooks() & (Component::kUpdateHook | Component::kFixedUpdateHook), 0);
    for (int i = 0; i < 3; ++i)
        world.frame(0.02f);
    EXPECT_EQ(ticks.updates, 3);
    // Expects one fixed tick for each 0.02 s frame, so this count depends on the frame length
    // passed above.
    EXPECT_EQ(ticks.fixeds, 3);
    EXPECT_EQ(late.lates, 3);
    EXPECT_EQ(attached.updates, 3) << "a type not seen at compile time ticks as before";
    EXPECT_EQ(quiet.updates + quiet.lates + quiet.fixeds, 0) << "wantsTicks() is false";
    o.setActive(false);
    world.frame(0.02f);
    EXPECT_EQ(ticks.updates, 3) << "inactive objects get no ticks";
}
