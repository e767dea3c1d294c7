/*
 * Reads the optional input script before the run, then hands it each frame's time range so its
 * events reach the shared input state.
 */
#include "app/ScriptedInput.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"

#include <iostream>

namespace stickrun {

bool loadInputScript(const Options& options, std::optional<engine::InputScript>& script) {
    // Having no script counts as success; the optional stays empty.
    if (!options.input) return true;
    try {
        script = engine::InputScript::load(*options.input);
        return true;
    } catch (const engine::InputScriptError& e) {
        std::cerr << "stickrun: " << e.what() << "\n";
        return false;
    }
}

void feedCurrentFrame(const engine::InputScript& script, const engine::World& world) {
    // This frame covers [unscaled time - frame time, unscaled time).
    const auto& clock = world.clock();
    script.apply(clock.unscaledTime - clock.unscaledDeltaTime, clock.unscaledTime,
                 engine::InputState::current());
}

} // namespace stickrun
