// The input-script reader on arbitrary bytes: it refuses with InputScriptError or reads a script
// that can be fed frame by frame.
#include "FuzzSupport.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    try {
        engine::InputScript script = engine::InputScript::parse(fuzz::text(data, size), "fuzz.json");
        engine::InputState state;
        for (int frame = 0; frame < 120; ++frame) {
            state.beginFrame();
            script.apply(frame / 60.0, (frame + 1) / 60.0, state);
        }
    } catch (const engine::InputScriptError&) {
    }
    return 0;
}
