// stickrun: the game in a window, a headless run, or the asset check.

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Validate.h"
#include "app/Windowed.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = stickrun::parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (options->validate) return stickrun::runValidate(*options);
    if (options->headless) return stickrun::runHeadless(*options);
    return stickrun::runWindowed(*options);
}
