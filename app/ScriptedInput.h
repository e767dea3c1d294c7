#pragma once
// The input script of a run (--input): read once, fed at the start of every frame.

#include "app/Options.h"
#include "engine/input/InputScript.h"

#include <optional>

namespace engine {
class World;
}

namespace stickrun {

/// Read the --input script, if any. @return false after printing the error (the run exits with 2)
bool loadInputScript(const Options& options, std::optional<engine::InputScript>& script);
/// Feed the events of the world's current frame time range to the input state.
void feedCurrentFrame(const engine::InputScript& script, const engine::World& world);

} // namespace stickrun
