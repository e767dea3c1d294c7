#pragma once
// The input script of a run (--input): read once, fed at the start of every frame.

#include "app/Options.h"
#include "engine/input/InputScript.h"

#include <optional>

namespace stickrun {

/// Read the --input script, if any. @return false after printing the error (the run exits with 2)
bool loadInputScript(const Options& options, std::optional<engine::InputScript>& script);
/// Feed the events of the current frame's time range to the input state.
void feedCurrentFrame(const engine::InputScript& script);

} // namespace stickrun
