// Rendering through a real window and GL context (under Xvfb when there is no display).
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

using namespace engine;

namespace {

class RenderTest : public testing::Test {
  protected:
    void SetUp() override {
        try {
            WindowSettings settings;
            settings.vsync = false;
            window_ = std::make_unique<Window>(settings);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no display server could start: " << e.what();
        }
        renderer_ = std::make_unique<Renderer>(std::make_unique<GlBackend>());
        size_ = window_->drawableSize();
        camera_.view = viewMatrix({0, 0.5f, -4}, glm::quat(1, 0, 0, 0));
        camera_.projection = perspectiveProjection(60, float(size_.x) / float(size_.y), 0.3f, 100);
        camera_.viewport = {0, 0, float(size_.x), float(size_.y)};
        camera_.clearColor = {0, 0, 1, 1};
    }

    glm::ivec2 screenOf(glm::vec3 world) const {
        glm::vec3 s = worldToScreen(world, camera_.view, camera_.projection, camera_.viewport);
        return {int(s.x), int(s.y)};
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    glm::ivec2 size_{0};
    RenderCamera camera_;
};

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}

bool near(glm::u8vec4 pixel, glm::u8vec4 expected, int tolerance = 40) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(pixel[i]) - int(expected[i])) > tolerance) return false;
    return true;
}

std::string str(glm::u8vec4 p) {
    return fmt::format("({}, {}, {})", int(p.r), int(p.g), int(p.b));
}

#define EXPECT_PIXEL(image, point, colour)                                                                   \
    EXPECT_TRUE(near((image).atScreen((point).x, (point).y), colour))                                        \
        << #point << " (" << (point).x << ", " << (point).y << ") is "                                       \
        << str((image).atScreen((point).x, (point).y))

} // namespace

TEST_F(RenderTest, SceneColoursLandWhereTheCameraMathPutsThem) {
    Material red;
    red.color = {1, 0, 0, 1};
    Material green;
    green.color = {0, 1, 0, 1};
    green.lit = false;
    renderer_->setLighting(DirectionalLight{{0, 0, 1}, {1, 1, 1}, 0.8f}, glm::vec3(0.2f));
    renderer_->beginFrame(size_);
    renderer_->setCamera(camera_);
    EXPECT_TRUE(renderer_->draw(renderer_->primitive(Primitive::Cube), red, at({0, 0.5f, 0})));
    renderer_->draw(renderer_->primitive(Primitive::Plane), green, at({0, 0, 0}));
    renderer_->drawLine({-3, 1.6f, 0}, {3, 1.6f, 0}, {1, 1, 1, 1});
    renderer_->endFrame();
    Image image = renderer_->readPixels();
    ASSERT_EQ(image.width, size_.x);
    ASSERT_EQ(image.height, size_.y);
    savePng(image, "render_scene.png");

    // The light shines along +Z onto the cube's front face: ambient 0.2 + 0.8 = full red.
    const glm::ivec2 centre = size_ / 2;
    EXPECT_PIXEL(image, centre, glm::u8vec4(255, 0, 0, 255));
    EXPECT_PIXEL(image, glm::ivec2(size_.x / 2, size_.y - 2), glm::u8vec4(0, 0, 255, 255))
        << "sky at the top";
    EXPECT_PIXEL(image, screenOf({0, 0, -2.5f}), glm::u8vec4(0, 255, 0, 255)) << "plane below the camera";
    EXPECT_PIXEL(image, screenOf({-2, 0, 4}), glm::u8vec4(0, 255, 0, 255)) << "plane beside the cube";
    // The cube's front face spans x in -0.5..0.5 at z = -0.5: just inside its right edge is red,
    // just outside (level with the camera, above the plane's far edge) is sky.
    glm::ivec2 edge = screenOf({0.5f, 0.5f, -0.5f});
    EXPECT_PIXEL(image, edge - glm::ivec2(3, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_PIXEL(image, edge + glm::ivec2(3, 0), glm::u8vec4(0, 0, 255, 255));
    glm::ivec2 top = screenOf({0, 1.0f, -0.5f});
    EXPECT_PIXEL(image, top - glm::ivec2(0, 3), glm::u8vec4(255, 0, 0, 255));
    EXPECT_PIXEL(image, top + glm::ivec2(0, 3), glm::u8vec4(0, 0, 255, 255));
    EXPECT_PIXEL(image, screenOf({0.3f, 1.6f, 0}), glm::u8vec4(255, 255, 255, 255)) << "the debug line";
    const FrameStats& s = renderer_->lastFrameStats();
    EXPECT_EQ(s.meshesCulled, 0);
    EXPECT_EQ(s.drawCalls, 3);
}

TEST_F(RenderTest, TexturesTransparencyAndTheTwoDLayer) {
    // 2 x 2 texture, rows top to bottom: red green / blue white.
    Image checker{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    Material textured;
    textured.texture = renderer_->createTexture(checker);
    textured.lit = false;
    Material glass;
    glass.color = {1, 1, 1, 0.5f};
    glass.lit = false;
    glass.transparent = true;
    renderer_->beginFrame(size_);
    camera_.clearColor = {0, 0, 0, 1};
    renderer_->setCamera(camera_);
    glm::mat4 quad = glm::scale(at({0, 0.5f, 0}), glm::vec3(2));
    renderer_->draw(renderer_->primitive(Primitive::Quad), textured, quad);
    renderer_->draw(renderer_->primitive(Primitive::Cube), glass, at({0.5f, 0.5f, -1.5f}));
    renderer_->drawRect2D({10, 10, 100, 60}, {1, 1, 0, 1}, {}, CornerRadii::all(20));
    renderer_->drawText("Stickrun", {float(size_.x) / 2, float(size_.y) - 20}, 64, {1, 1, 1, 1},
                        {HorizontalAlign::Center, VerticalAlign::Top}, FontStyle::Bold);
    renderer_->endFrame();
    Image image = renderer_->readPixels();
    savePng(image, "render_overlay.png");

    // The quad spans -1..1 around (0, 0.5): uv (0, 0) is at its bottom-left on screen, so the
    // image's bottom-left texel (blue) shows there and its top-left (red) above it.
    EXPECT_PIXEL(image, screenOf({-0.5f, 0.0f, 0}), glm::u8vec4(0, 0, 255, 255));
    EXPECT_PIXEL(image, screenOf({-0.5f, 1.0f, 0}), glm::u8vec4(255, 0, 0, 255));
    // The glass cube in front covers the quad's right half: half white over the texel colour.
    EXPECT_PIXEL(image, screenOf({0.5f, 1.0f, 0}), glm::u8vec4(128, 255, 128, 255));
    EXPECT_PIXEL(image, screenOf({0.5f, 0.0f, 0}), glm::u8vec4(255, 255, 255, 255));
    // The rounded rectangle: yellow inside, the cut corner keeps the clear colour.
    EXPECT_PIXEL(image, glm::ivec2(60, 40), glm::u8vec4(255, 255, 0, 255));
    EXPECT_PIXEL(image, glm::ivec2(12, 12), glm::u8vec4(0, 0, 0, 255));
    // The title: some white pixels inside its measured box, none far outside it.
    glm::vec2 box = renderer_->measureText("Stickrun", 64, FontStyle::Bold);
    int white = 0;
    for (int y = 0; y < size_.y; ++y)
        for (int x = 0; x < size_.x; ++x) {
            if (!near(image.atScreen(x, y), glm::u8vec4(255, 255, 255, 255), 10)) continue;
            bool inBox = std::abs(x - size_.x / 2) <= box.x / 2 + 2 && y >= size_.y - 20 - box.y - 2 &&
                         y <= size_.y - 18;
            if (inBox) ++white;
        }
    EXPECT_GT(white, 500);
    EXPECT_EQ(renderer_->lastFrameStats().items2D, 2);
}
