#include "app/Windowed.h"

#include <iostream>

namespace stickrun {

int runWindowed(const Options&) {
    std::cerr << "stickrun: windowed play is not built yet; use --headless (see --help)\n";
    return 1;
}

} // namespace stickrun
