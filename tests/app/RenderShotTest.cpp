// The game in a real window under Xvfb: a small scene's screenshot shows each object where the
// camera puts it.

#include "engine/core/Transform.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

bool commandExists(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

/// @return what an exit status of std::system says, for messages
std::string describeStatus(int status) {
    if (status == -1) return "the shell could not start";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

glm::u8vec4 pixelAt(const engine::Image& image, glm::vec2 screen) {
    // Screen origin is bottom-left; image rows run top to bottom.
    int x = static_cast<int>(screen.x), y = image.height - 1 - static_cast<int>(screen.y);
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(RenderShot, ObjectsAppearWhereTheCameraPutsThem) {
    std::string prefix;
    if (!std::getenv("DISPLAY")) {
        if (!commandExists("xvfb-run"))
            GTEST_SKIP() << "no display and no xvfb-run: no display server can start";
        prefix = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
        // Only a display that does not start is a reason to skip; a failed run of the game under a
        // display that works is a failure.
        if (int probe = std::system((prefix + "true >/dev/null 2>&1").c_str()); probe != 0)
            GTEST_SKIP() << "the virtual display did not start (" << describeStatus(probe) << ")";
    }
    // Under the sanitizers the GL driver and the desktop bus library leak at exit; those leaks, and
    // only those, are not the game's (the list is in the suppressions file).
    const std::string env = "LSAN_OPTIONS=suppressions='" STICKRUN_TESTS_DIR
                            "/support/third-party-leaks.supp':print_suppressions=0 ";
    auto shot =
        std::filesystem::temp_directory_path() / ("stickrun-shot-" + std::to_string(::getpid()) + ".png");
    std::string cmd = env + prefix +
                      "'" STICKRUN_BINARY "' --assets '" STICKRUN_TESTS_DIR
                      "/app/fixtures/render' --data-dir '" +
                      (std::filesystem::temp_directory_path() / "stickrun-shot-data").string() +
                      "' --screenshot '" + shot.string() + "' --at 0.1 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << cmd << "\n" << describeStatus(rc);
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
