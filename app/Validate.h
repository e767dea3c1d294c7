#pragma once

#include "app/Options.h"

namespace stickrun {

/// Load the build list, every scene and every template, print every error. @return 0 when clean
int runValidate(const Options& options);

} // namespace stickrun
