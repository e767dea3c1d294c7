/*
 * Leads from a level to the next, whichever input asks first. The inherited click binding and the
 * polling in update both end in OnClick, where _was lets a single request through. start supplies
 * the Level that OnClick needs and hides the button if there is nowhere to go.
 */
#include "game/ui/GoNextLevelOnClick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"
#include "game/core/CoreSettings.h"
#include "game/core/FindLazy.h"
#include "game/core/Level.h"
#include "game/core/LevelDatabase.h"
#include "game/core/SceneLoader.h"
#include "game/ui/LevelStarts.h"
#include "game/utilities/ZMath.h"

#include <string>

namespace Zemra::UI {

namespace {
bool ScenesLooped() {
    const CoreSettings* settings = CoreSettings::Instance();
    return settings ? settings->scenesLooped : true; // the asset's default
}
} // namespace

void GoNextLevelOnClick::onEnable() {
    ButtonListener::onEnable();
    // A press from before this enable must not count as a release later.
    _release.Reset();
}

void GoNextLevelOnClick::start() {
    _level = engine::Ref<Level>(engine::World::current().findFirst<Level>());
    if (!_level) {
        gameObject().setActive(false);
        return;
    }
    if (!ScenesLooped() && _level->IsLast()) gameObject().setActive(false);
}

void GoNextLevelOnClick::update() {
    const bool returnDown = engine::InputState::current().keyDown(engine::Key::Return);
    // Polled into a variable before the test, so Released() runs every frame; inside the || it
    // would be skipped whenever Return is down.
    const bool released = _release.Released();
    if (returnDown || released) OnClick();
}

void GoNextLevelOnClick::OnClick() {
    if (_was) return;
    Level* level = _level.get();
    if (!level) return; // the first-frame hook has not run, or there is no level
    // Set only after the level is known, so a click that comes too early does not use up the
    // single go.
    _was = true;
    if (LevelDatabase* levels = FindLazy<LevelDatabase>(this))
        engine::Log::info("Passed levels: " + std::to_string(levels->PassedLevels1.Value()));
    CountLevelStart();
    int next = level->LevelNumber() + 1;
    // Level 4 normally leads to 5. If 4 is the last and scenes loop, the number is drawn from
    // loopRangeLevel instead, or from the range 1 to 3 without settings.
    if (ScenesLooped() && level->IsLast()) {
        const CoreSettings* settings = CoreSettings::Instance();
        next = Utilities::ZMath::RandomInt(settings ? settings->loopRangeLevel : glm::vec2(1.0f, 3.0f));
    }
    engine::Log::info("Loading next level...");
    if (SceneLoader* loader = RequireLazy<SceneLoader>(*this)) loader->LoadLevel(next);
}

} // namespace Zemra::UI
