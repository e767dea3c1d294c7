// World: scene replacement.

#include "engine/core/World.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

// The first request of a frame wins. It is carried out in endOfFrame(), after the frame's hooks
// have run.
bool World::requestSceneLoad(std::string name, std::function<void()> loader) {
    if (pendingLoader_) {
        Log::error(fmt::format("A load of \"{}\" is already pending; the load of \"{}\" is ignored",
                               pendingSceneName_, name));
        return false;
    }
    pendingSceneName_ = std::move(name);
    pendingLoader_ = std::move(loader);
    return true;
}

// Systems hear of the unload while the old objects still exist.
void World::replaceScene(const std::string& name, const std::function<void()>& loader) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->sceneUnloading();
    // Roots are enough, since markDestroyed() takes everything below them.
    for (auto& o : objects_)
        if (o && !o->isDestroyed() && o->scene_ != SceneObject::kSurvivingScene && !o->transform_->parent())
            markDestroyed(*o);
    delayedDestroys_.clear();
    for (auto& i : invokes_)
        if (!i.target) i.dead = true;
    // The old scene's last hooks run before the loader creates anything.
    finalizeDestroyed();
    // Slow motion never leaks into the next scene.
    clock_.timeScale = 1.0f;
    clock_.physicsStep = Time::kDefaultPhysicsStep;
    clock_.physicsAccumulator = 0;
    sceneName_ = name;
    // Raised before the loader runs, so its new objects carry the new id.
    ++sceneId_;
    if (loader) loader();
}

} // namespace engine
