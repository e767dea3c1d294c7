#include "game/core/SettingsAssetLoader.h"

#include "engine/core/Errors.h"

#if defined(ZEMRA_SETTINGS_FROM_ENGINE_ASSETS)
#include "engine/scene/Assets.h"
#endif

namespace Zemra {
namespace {

std::shared_ptr<void> LoadFromEngineAssets(const std::string& name, std::type_index type) {
#if defined(ZEMRA_SETTINGS_FROM_ENGINE_ASSETS)
    return engine::SettingsAssets::loadOrThrow(name, type);
#else
    throw engine::AssetError("\"" + name +
                             "\": this build cannot load settings assets (no engine scene module)");
#endif
}

SettingsAssetLoader::Source& CurrentSource() {
    static SettingsAssetLoader::Source source = LoadFromEngineAssets;
    return source;
}

} // namespace

std::shared_ptr<void> SettingsAssetLoader::Load(const std::string& name, std::type_index type) {
    return CurrentSource()(name, type);
}

void SettingsAssetLoader::SetSource(Source source) {
    CurrentSource() = source ? std::move(source) : Source(LoadFromEngineAssets);
}

} // namespace Zemra
