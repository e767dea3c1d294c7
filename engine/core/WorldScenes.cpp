// World: scene replacement.

#include "engine/core/World.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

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

void World::replaceScene(const std::string& name, const std::function<void()>& loader) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->sceneUnloading();
    // Teardown hooks may create objects in the old scene; they go too (a few rounds at most).
    for (int round = 0;; ++round) {
        bool any = false;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            SceneObject* o = objects_[i].get();
            if (o && !o->isDestroyed() && o->scene_ != SceneObject::kSurvivingScene &&
                !o->transform_->parent()) {
                markDestroyed(*o);
                any = true;
            }
        }
        if (!any) break;
        if (round == 16) {
            Log::error("Teardown hooks of the old scene keep creating objects; the load goes on with the "
                       "ones they made last");
            finalizeDestroyed();
            break;
        }
        finalizeDestroyed();
    }
    // Delayed removals of surviving objects still happen; those of removed objects are dropped.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    for (auto& i : invokes_)
        if (!i.target) i.dead = true;
    // Slow motion never leaks into the next scene.
    clock_.timeScale = 1.0f;
    clock_.physicsStep = Time::kDefaultPhysicsStep;
    clock_.physicsAccumulator = 0;
    sceneName_ = name;
    ++sceneId_;
    if (loader) loader();
}

} // namespace engine
