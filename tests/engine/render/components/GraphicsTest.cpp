// Cameras and renderers as scene components: the main camera, screen rays, and visibility hooks.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records the visibility hooks in call order, so a test can detect missing, repeated and swapped
// calls alike. It has to sit on the same object as the renderer it observes.
class VisibilityProbe : public Component {
  public:
    std::vector<std::string> events;
    void onBecameVisible() override { events.push_back("visible"); }
    void onBecameInvisible() override { events.push_back("invisible"); }
};

struct GraphicsTest : ::testing::Test {
    void SetUp() override {
        Log::setTerminalEcho(false);
        // The system is registered by address, so the fixture owns it and the tests can also query
        // it directly through render.
        world.addSystem(&render);
    }
    World world;
    RenderSystem render{Renderer::Backend::Headless};
};

} // namespace

TEST_F(GraphicsTest, TheMainCameraIsTheMarkedOneElseTheFirst) {
    // Without any camera the lookup gives null, so callers must be ready for that.
    EXPECT_EQ(Camera::mainCamera(), nullptr);
    auto& a = world.createObject("a").addComponent<Camera>();
    auto& b = world.createObject("b").addComponent<Camera>();
    EXPECT_EQ(Camera::first(), &a);
    EXPECT_EQ(Camera::mainCamera(), &a);
    b.main = true;
    EXPECT_EQ(Camera::mainCamera(), &b);
    // A disabled camera is passed over even though its main flag is still set, and the choice
    // falls back to the first one.
    b.setEnabled(false);
    EXPECT_EQ(Camera::mainCamera(), &a);
}

TEST_F(GraphicsTest, ScreenPointsMapToRaysAndBack) {
    auto& cam = world.createObject("cam").addComponent<Camera>();
    cam.transform().setPosition({0, 5, -10});
    cam.transform().setEulerAngles({20, 0, 0});
    Ray centre = cam.screenPointToRay({270, 480});
    // (270, 480) is the middle of a 540 x 960 screen, so its ray must run along the camera's
    // forward axis; for unit vectors the dot product is then 1.
    EXPECT_NEAR(glm::dot(centre.direction, cam.transform().forward()), 1.0f, 1e-4f);
    // The round trip takes a point 30 units along the ray and projects it back, which should
    // return the pixel it started from.
    glm::vec3 p = cam.worldToScreenPoint(centre.at(30));
    EXPECT_NEAR(p.x, 270, 0.5f);
    EXPECT_NEAR(p.y, 480, 0.5f);
    // Screen y grows upwards, so 100 is below the middle at 480.
    Ray low = cam.screenPointToRay({270, 100});
    EXPECT_LT(low.direction.y, centre.direction.y) << "lower on the screen looks further down";
}

TEST_F(GraphicsTest, RenderersReportWhenTheyBecomeVisibleOrNot) {
    auto& cam = world.createObject("cam").addComponent<Camera>();
    (void)cam;
    SceneObject& box = world.createObject("box");
    // A MeshFilter with nothing set on it is enough here for the box to be seen once it is in
    // view.
    box.addComponent<MeshFilter>();
    auto& mr = box.addComponent<MeshRenderer>();
    auto& probe = box.addComponent<VisibilityProbe>();
    box.transform().setPosition({0, 0, -5}); // behind the camera
    world.frame(1 / 60.0f);
    // The invisible hook reports a change, so a renderer that starts out of view triggers nothing.
    EXPECT_TRUE(probe.events.empty()) << "never seen yet";
    EXPECT_FALSE(mr.isVisible());
    box.transform().setPosition({0, 0, 5});
    world.frame(1 / 60.0f);
    // A second frame with nothing moved must not repeat the event.
    world.frame(1 / 60.0f);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"visible"}));
    box.transform().setPosition({0, 0, -5});
    world.frame(1 / 60.0f);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"visible", "invisible"}));
}

TEST_F(GraphicsTest, EachCameraAnswersWhetherItSeesARenderer) {
    auto& front = world.createObject("front").addComponent<Camera>();
    auto& back = world.createObject("back").addComponent<Camera>();
    // Turned half around the Y axis, this camera looks along -Z while front looks along +Z. Both
    // stand at the same place, so the box is in front of exactly one of them.
    back.transform().setEulerAngles({0, 180, 0});
    SceneObject& box = world.createObject("box");
    box.addComponent<MeshFilter>();
    auto& mr = box.addComponent<MeshRenderer>();
    box.transform().setPosition({0, 0, 5});
    // No frame is run in this test: the answer follows the current transforms and the camera
    // passed in, not a result stored by an earlier frame.
    EXPECT_TRUE(render.isVisible(mr, front));
    EXPECT_FALSE(render.isVisible(mr, back));
    box.transform().setPosition({0, 0, -5});
    EXPECT_FALSE(render.isVisible(mr, front));
    EXPECT_TRUE(render.isVisible(mr, back));
}

TEST_F(GraphicsTest, TheVisibilityOnlyPassAnswersAsDrawingDoes) {
    // Headless, only renderers someone listens to or asks about are tested: the hooks and isVisible()
    // must still give what drawing gives, also for a renderer first asked about after it was shown.
    for (bool only : {false, true}) {
        SCOPED_TRACE(only ? "visibility only" : "drawing");
        // Each mode gets its own world and system, so no visibility state carries over from the
        // first pass to the second.
        World w;
        RenderSystem rs{Renderer::Backend::Headless};
        rs.setVisibilityOnly(only);
        w.addSystem(&rs);
        w.createObject("cam").addComponent<Camera>();
        SceneObject& plain = w.createObject("plain");
        plain.addComponent<MeshFilter>();
        // This object has no probe, and nobody asks about it until the first frame is over. That
        // makes it the case a visibility-only pass could miss.
        auto& asked = plain.addComponent<MeshRenderer>();
        plain.transform().setPosition({0, 0, 5});
        SceneObject& heard = w.createObject("heard");
        heard.addComponent<MeshFilter>();
        heard.addComponent<MeshRenderer>();
        auto& probe = heard.addComponent<VisibilityProbe>();
        heard.transform().setPosition({0, 0, -5});
        w.frame(1 / 60.0f);
        EXPECT_TRUE(asked.isVisible()) << "asked first after a frame that showed it";
        // The two objects swap places, so one frame has to report one renderer appearing and the
        // other disappearing.
        heard.transform().setPosition({0, 0, 5});
        plain.transform().setPosition({0, 0, -5});
        w.frame(1 / 60.0f);
        EXPECT_FALSE(asked.isVisible());
        EXPECT_EQ(probe.events, (std::vector<std::string>{"visible"}));
        heard.transform().setPosition({0, 0, -5});
        w.frame(1 / 60.0f);
        EXPECT_EQ(probe.events, (std::vector<std::string>{"visible", "invisible"}));
    }
}
