// The game in a real window under Xvfb: a small scene's screenshot shows each object where the
// camera puts it.

#include "engine/core/Transform.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Image.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

glm::u8vec4 pixelAt(const engine::Image& image, glm::vec2 screen) {
    // Screen origin is bottom-left; image rows run top to bottom.
    int x = static_cast<int>(screen.x), y = image.height - 1 - static_cast<int>(screen.y);
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(RenderShot, ObjectsAppearWhereTheCameraPutsThem) {
    std::string why;
    const auto start = testsupport::windowCommandPrefix(why);
    if (!start) GTEST_SKIP() << why;
    const std::string& prefix = *start;
    auto shot =
        std::filesystem::temp_directory_path() / ("stickrun-shot-" + std::to_string(::getpid()) + ".png");
    std::string cmd =
        prefix + "'" STICKRUN_BINARY "' --assets '" STICKRUN_TESTS_DIR "/app/fixtures/render' --data-dir '" +
        (std::filesystem::temp_directory_path() / "stickrun-shot-data").string() + "' --screenshot '" +
        shot.string() + "' --at 0.1";
    std::string output;
    int rc = testsupport::runWindowCommand(cmd, output);
    ASSERT_EQ(rc, 0) << cmd << "\n" << testsupport::describeStatus(rc) << "\n" << output;
    engine::Image image = engine::loadImage(shot.string());
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // The camera of the fixture scene.
    glm::mat4 view = engine::viewMatrix({0, 1, -5}, engine::eulerToQuat({10, 0, 0}));
    glm::mat4 proj = engine::perspectiveProjection(60, 540.0f / 960.0f, 0.3f, 1000);
    engine::Viewport vp{0, 0, 540, 960};
    glm::vec3 red = engine::worldToScreen({0, 0, 5}, view, proj, vp);
    glm::vec3 green = engine::worldToScreen({3, 2, 8}, view, proj, vp);
    EXPECT_EQ(pixelAt(image, red), glm::u8vec4(255, 0, 0, 255)) << "red cube at " << red.x << "," << red.y;
    EXPECT_EQ(pixelAt(image, green), glm::u8vec4(0, 255, 0, 255))
        << "green sphere at " << green.x << "," << green.y;
    EXPECT_EQ(pixelAt(image, {5, 955}), glm::u8vec4(0, 0, 255, 255)) << "background in the top-left corner";
    EXPECT_EQ(pixelAt(image, {270, 900}), glm::u8vec4(0, 0, 255, 255)) << "nothing above the objects";
    std::filesystem::remove(shot);
}
