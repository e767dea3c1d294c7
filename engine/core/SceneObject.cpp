/*
 * Keeps each object's cached in-hierarchy flag in step with its own flag and its ancestors', and
 * holds the component list and the walk over the tree. setActive first refreshes the cached flags
 * of the subtree and only then calls the world, which therefore finds them up to date. Attaching
 * likewise sets the owner and stores the component before telling the world.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

SceneObject::~SceneObject() = default;

void SceneObject::refreshActiveChain() {
    // The flags of the parent's chain are up to date; the subtree follows from them.
    const SceneObject* p = parentObject();
    const bool chain = activeSelf_ && (!p || p->activeChain_);
    if (chain == activeChain_) return; // then so are the descendants' flags
    activeChain_ = chain;
    if (chain && world_) world_->switchedOn();
    if (transform_->children().empty()) return;
    std::vector<Transform*> stack(transform_->children().begin(), transform_->children().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = t->gameObject();
        // A parent is popped and updated before its children are pushed, so its flag is already
        // final here.
        o.activeChain_ = o.activeSelf_ && o.parentObject()->activeChain_;
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || isDestroyed()) return;
    activeSelf_ = active;
    refreshActiveChain();
    world_->refreshActivation(*this);
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error(fmt::format("Layer {} of object \"{}\" is outside 0..31; using {}", layer, name_,
                               std::clamp(layer, 0, 31)));
        layer = std::clamp(layer, 0, 31);
    }
    layer_ = layer;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // Moving the pointer does not move the component, so c stays valid, even when the vector
    // grows.
    components_.push_back(std::move(component));
    world_->attached(c);
    return c;
}

void SceneObject::forEachInHierarchy(const std::function<bool(SceneObject&)>& visit) const {
    std::vector<const Transform*> stack{transform_};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (!visit(t->gameObject())) return;
        const auto& ch = t->children();
        // Pushed in reverse so the first child is popped first: with children A and B, A's whole
        // subtree is visited before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
}

SceneObject* SceneObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

} // namespace engine
