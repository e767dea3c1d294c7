#pragma once
// Recording a session's input (--record): every event fed to the input, stamped with the start of the
// frame it arrived in, written as an input script that replays it headless frame for frame.

#include "engine/input/InputScript.h"

#include <string>
#include <vector>

namespace stickrun {

/// Hear every event fed to the current input state from now on into `events` (until the recorder is
/// set to null), each at (n - 1) / 60 s for frame n of the running world.
void recordInput(std::vector<engine::InputEvent>& events);
/// Write the events as an input script. @return false after printing why when the file cannot be written
bool writeRecording(const std::string& path, const std::vector<engine::InputEvent>& events);

} // namespace stickrun
