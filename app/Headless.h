#pragma once

#include "app/Options.h"

namespace stickrun {

/// Run a scene without a window in 1/60 s frames and write the report. @return the exit code
int runHeadless(const Options& options);

} // namespace stickrun
