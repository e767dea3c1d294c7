// stickrun: the game in a window, a headless run, or the asset check.

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Validate.h"
#include "app/Windowed.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

/// End the process with this status. Every run has closed what holds files or devices (stores,
/// reports, the window, the sound output) by the time it returns, so what is left are the
/// process-wide caches (parsed templates and settings, clips, the class registry): freeing them one by
/// one cost a twentieth of a headless start-up, and the process leaves without. Sanitizer builds
/// return normally, so that their leak check still sees everything.
int leave(int status) {
#if defined(__SANITIZE_ADDRESS__)
    return status;
#else
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = stickrun::parseOptions(argc, argv, exitCode);
    if (!options) return leave(exitCode);
    if (options->validate) return leave(stickrun::runValidate(*options));
    if (options->headless) return leave(stickrun::runHeadless(*options));
    return leave(stickrun::runWindowed(*options));
}
