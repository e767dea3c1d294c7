/*
 * Reloads the scene on a click, on Return or, when _isButton is false, on a release anywhere.
 */
#include "game/ui/ReloadOnClick.h"

#include "engine/input/InputState.h"
#include "game/core/FindLazy.h"
#include "game/core/SceneLoader.h"
#include "game/ui/LevelStarts.h"

namespace Zemra::UI {

void ReloadOnClick::onEnable() {
    ButtonListener::onEnable();
    _release.Reset();
}

void ReloadOnClick::update() {
    if (engine::InputState::current().keyDown(engine::Key::Return)) OnClick();
    // Called whatever _isButton says, since it also records the press.
    const bool released = _release.Released();
    if (!_isButton && released) OnClick();
}

void ReloadOnClick::OnClick() {
    if (_reloading) return;
    SceneLoader* loader = RequireLazy<SceneLoader>(*this);
    if (!loader) return;
    // Set only once a loader is found, so a failed lookup leaves later clicks free to retry.
    _reloading = true;
    CountLevelStart();
    loader->ReloadCurrentScene(0.0f);
}

} // namespace Zemra::UI
