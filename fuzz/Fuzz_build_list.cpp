// The build list on arbitrary bytes: a list of scene names or an AssetError naming build.json.
#include "FuzzSupport.h"
#include "engine/core/Errors.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        engine::Assets::setRoot(fuzz::scratch() / "assets");
        return true;
    }();
    (void)once;
    fuzz::writeFile(fuzz::scratch() / "assets" / "build.json", data, size);
    try {
        engine::Scenes::loadBuildList();
        for (const std::string& name : engine::Scenes::buildList())
            if (name.find('/') != std::string::npos) std::abort();
    } catch (const engine::AssetError& e) {
        if (std::string(e.what()).rfind("build.json", 0) != 0) std::abort();
    }
    return 0;
}
