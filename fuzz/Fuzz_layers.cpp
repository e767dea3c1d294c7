// The layers settings reader on arbitrary bytes.
#include "FuzzSupport.h"
#include "engine/physics/LayerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    // LayerSettingsError is the one accepted refusal; another exception leaves the function and
    // ends the run. Settings that parse are queried once as well.
    try {
        engine::physics::LayerSettings layers =
            engine::physics::LayerSettings::parse(fuzz::text(data, size), "Layers.json");
        (void)layers.collisionMask(31);
    } catch (const engine::physics::LayerSettingsError&) {
    }
    return 0;
}
