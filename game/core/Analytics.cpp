/*
 * Listens to the scene loader's reload event between onEnable and onDisable and forwards it to a
 * virtual hook. The handler holds a Ref instead of a bare pointer and checks it before each call.
 */
#include "game/core/Analytics.h"

#include "game/core/FindLazy.h"
#include "game/core/Level.h"
#include "game/core/SceneLoader.h"

namespace Zemra {

int Analytics::LevelNumber() const {
    const Level* level = Level::Find();
    return level ? level->LevelNumber() : 0;
}

void Analytics::onEnable() {
    SceneLoader* loader = RequireLazy<SceneLoader>(*this);
    _sceneLoader = loader;
    if (!loader) return;
    engine::Ref<Analytics> self(this);
    _reloadToken = loader->SceneReloading.Subscribe([self] {
        if (Analytics* analytics = self.get()) analytics->OnGameReload();
    });
}

void Analytics::onDisable() {
    if (SceneLoader* loader = _sceneLoader.get()) loader->SceneReloading.Unsubscribe(_reloadToken);
    _reloadToken = 0;
}

} // namespace Zemra
