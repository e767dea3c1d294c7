#pragma once

#include "app/Options.h"

namespace stickrun {

/// Open the window and play; with --screenshot, save the frame at --at seconds and exit.
int runWindowed(const Options& options);

} // namespace stickrun
