/*
 * Forwards each load to a replaceable source held in a function-local static, which starts out as
 * the engine's settings assets.
 */
#include "game/core/SettingsAssetLoader.h"

#include "engine/scene/Assets.h"

namespace Zemra {
namespace {

std::shared_ptr<void> LoadFromEngineAssets(const std::string& name, std::type_index type) {
    return engine::SettingsAssets::loadOrThrow(name, type);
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
    // Calling an empty std::function throws, so null is swapped for the default source before it
    // is stored.
    CurrentSource() = source ? std::move(source) : Source(LoadFromEngineAssets);
}

} // namespace Zemra
