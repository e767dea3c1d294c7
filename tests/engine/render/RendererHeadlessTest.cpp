// The renderer without GL: resources, handles, submissions and visibility answers.
#include "engine/render/RenderError.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

const std::string kRendererFixtures = std::string(STICKRUN_TESTS_DIR) + "/engine/render/fixtures/";

// The camera stands at z = -10 without rotation and looks along +Z, so the origin is 10 units in
// front of it and z = -20 lies behind it. The aspect ratio and the viewport use the same 540 x 960
// size that the tests pass to beginFrame.
RenderCamera lookingAlongZ() {
    RenderCamera c;
    c.view = viewMatrix({0, 0, -10}, glm::quat(1, 0, 0, 0));
    c.projection = perspectiveProjection(60, 540.0f / 960.0f, 0.3f, 100.0f);
    c.viewport = {0, 0, 540, 960};
    return c;
}

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}

} // namespace

TEST(RendererHeadless, HandlesGoStaleWhenTheirResourceIsDestroyed) {
    Renderer r(Renderer::Backend::Headless);
    MeshHandle cube = r.primitive(Primitive::Cube);
    EXPECT_EQ(r.primitive(Primitive::Cube), cube) << "primitives are shared";
    EXPECT_EQ(r.meshBounds(cube).max, glm::vec3(0.5f));
    MeshHandle obj = r.loadMesh(kRendererFixtures + "square.obj");
    EXPECT_EQ(r.loadMesh(kRendererFixtures + "square.obj"), obj) << "the same path gives the same mesh";
    r.destroyMesh(obj);
    EXPECT_FALSE(r.isValid(obj));
    MeshHandle reloaded = r.loadMesh(kRendererFixtures + "square.obj");
    // A handle pairs a slot index with a generation. Reusing the slot keeps the index, and the
    // changed generation is what tells the old handle from the new one.
    EXPECT_EQ(reloaded.index, obj.index) << "the slot is reused";
    EXPECT_NE(reloaded, obj) << "with a new generation";
    EXPECT_THROW(r.meshBounds(obj), RenderError);
    EXPECT_THROW(r.meshBounds(MeshHandle{}), RenderError);
    // Both handles name the same slot, so a destroy that looked at the index alone would remove
    // the reloaded mesh.
    r.destroyMesh(obj); // stale: ignored
    EXPECT_TRUE(r.isValid(reloaded));

    Image pixels{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    TextureHandle t = r.createTexture(pixels);
    EXPECT_EQ(r.textureSize(t), glm::ivec2(2, 1));
    r.destroyTexture(t);
    EXPECT_THROW(r.textureSize(t), RenderError);
    EXPECT_THROW(r.createTexture(Image{}), RenderError);
    EXPECT_THROW(r.loadTexture(kRendererFixtures + "missing.png"), RenderError);
    EXPECT_THROW(r.loadMesh(kRendererFixtures + "broken.obj"), RenderError);

    r.beginFrame({540, 960});
    // The camera is set first because draw also throws without one; this way the errors below come
    // from the stale handles.
    r.setCamera(lookingAlongZ());
    Material stale;
    stale.texture = t;
    EXPECT_THROW(r.draw(cube, stale, at({0, 0, 0})), RenderError);
    EXPECT_THROW(r.draw(obj, Material{}, at({0, 0, 0})), RenderError);
    EXPECT_THROW(r.drawRect2D({0, 0, 5, 5}, glm::vec4(1), t), RenderError);
}

TEST(RendererHeadless, DrawAnswersVisibilityAndCountsTheFrame) {
    Renderer r(Renderer::Backend::Headless);
    MeshHandle cube = r.primitive(Primitive::Cube);
    r.beginFrame({540, 960});
    // The two rejected calls leave no trace in the statistics checked at the end of the frame.
    EXPECT_THROW(r.draw(cube, Material{}, at({0, 0, 0})), RenderError) << "no camera yet";
    EXPECT_THROW(r.drawLine({0, 0, 0}, {1, 0, 0}, glm::vec4(1)), RenderError);
    r.setCamera(lookingAlongZ());
    EXPECT_TRUE(r.draw(cube, Material{}, at({0, 0, 0})));
    EXPECT_FALSE(r.draw(cube, Material{}, at({0, 0, -20}))) << "behind the camera";
    EXPECT_FALSE(r.draw(cube, Material{}, at({50, 0, 0}))) << "off to the right";
    // The scale applies before the translation, so the cube spans x = 50 - 50 to 50 + 50, that is
    // 0 to 100, and reaches the middle of the view.
    EXPECT_TRUE(r.draw(cube, Material{}, glm::scale(at({50, 0, 0}), glm::vec3(100, 1, 1))))
        << "scaled into view: bounds follow the model matrix";
    Material glass;
    glass.transparent = true;
    EXPECT_TRUE(r.draw(cube, glass, at({0, 0, 5})));
    r.drawLine({0, 0, 0}, {1, 0, 0}, glm::vec4(1));
    r.drawRect2D({10, 10, 100, 40}, glm::vec4(1), {}, CornerRadii::all(8));
    r.drawText("Level 3", {270, 900}, 48, glm::vec4(1), {HorizontalAlign::Center, VerticalAlign::Top});
    r.endFrame();
    const FrameStats& s = r.lastFrameStats();
    // Four opaque draws and the glass one were accepted. The two that returned false are culled,
    // which leaves three cubes of 12 triangles each.
    EXPECT_EQ(s.meshesSubmitted, 5);
    EXPECT_EQ(s.meshesCulled, 2);
    EXPECT_EQ(s.triangles, 3 * 12);
    EXPECT_EQ(s.lines, 1);
    // One rectangle and one text: a text counts as a single item however many glyphs it has.
    EXPECT_EQ(s.items2D, 2);
    // Headless, the submissions are still counted but nothing is drawn, so there are no draw calls
    // and no pixels to read or save.
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_TRUE(r.readPixels().empty());
    EXPECT_THROW(r.saveScreenshot(testing::TempDir() + "x.png"), RenderError);
    EXPECT_GT(r.measureText("Level 3", 48, FontStyle::Bold).x, r.measureText("Level 3", 48).x * 0.9f);

    r.beginFrame({540, 960});
    // Beginning a frame does not reset the readable counts; endFrame replaces them, here with
    // those of an empty frame.
    EXPECT_EQ(r.lastFrameStats().meshesSubmitted, 5) << "the last finished frame's counts stay readable";
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().meshesSubmitted, 0);
}
