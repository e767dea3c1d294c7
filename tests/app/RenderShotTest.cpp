// The game in a real window under Xvfb: a small scene's screenshot shows each object where the
// camera puts it.

#include "engine/core/Transform.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Image.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <sys/wait.h>
#include <vector>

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

// The HUD of a shipped level, the win window and the lose window, as the committed scripts leave them. The
// three runs go side by side; each draws only the last frames before its shot (docs/command-line.md,
// "Screenshots"), and the win shot steps half a minute of play first.
TEST(RenderShot, TheHudAndTheResultWindowsAreDrawn) {
    std::string prefix;
    if (!std::getenv("DISPLAY")) {
        if (!testsupport::commandExists("xvfb-run")) GTEST_SKIP() << "no display and no xvfb-run";
        prefix = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    }
    struct Shot {
        const char* name;
        const char* script; ///< under tests/levels, or empty
        double at;
        std::vector<std::pair<glm::vec2, glm::u8vec4>>
            pixels; ///< screen point, colour (within 4 per channel)
    };
    const glm::u8vec4 white(255, 255, 255, 255), panel(253, 253, 253, 255);
    // clang-format off
    const std::vector<Shot> shots = {
        {"hud", "", 1.0, {{{30, 904}, white}}},                       // the menu button, top left
        {"lose", "Level_1_lose_retry.json", 7.8, {{{200, 403}, {240, 128, 60, 255}}, {{100, 480}, panel}}},
        {"win", "Level_1_win_next.json", 30.6, {{{200, 403}, {53, 184, 106, 255}}, {{70, 480}, panel}}},
    };
    // clang-format on
    const auto dir = std::filesystem::temp_directory_path() / ("stickrun-hud-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::future<int>> runs;
    for (const Shot& s : shots) {
        std::string cmd = prefix + "'" STICKRUN_BINARY "' --scene Level_1 --data-dir '" +
                          (dir / s.name).string() + "' --screenshot '" +
                          (dir / (std::string(s.name) + ".png")).string() + "' --at " + std::to_string(s.at);
        if (*s.script) cmd += std::string(" --input '" STICKRUN_TESTS_DIR "/levels/") + s.script + "'";
        runs.push_back(std::async(std::launch::async,
                                  [cmd] { return std::system((cmd + " >/dev/null 2>&1").c_str()); }));
    }
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        const int rc = runs[i].get();
        if (rc != 0 && !prefix.empty()) GTEST_SKIP() << "the virtual display did not start (" << rc << ")";
        ASSERT_EQ(rc, 0) << s.name;
        const engine::Image image = engine::loadImage((dir / (std::string(s.name) + ".png")).string());
        for (const auto& [point, want] : s.pixels) {
            const glm::u8vec4 got = pixelAt(image, point);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 4)
                    << s.name << " at " << point.x << "," << point.y << " channel " << c;
        }
    }
    std::filesystem::remove_all(dir);
}
