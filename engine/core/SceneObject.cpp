#include "engine/core/SceneObject.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    if (isDestroyed()) return false;
    for (const SceneObject* o = this; o; o = o->parentObject())
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || isDestroyed()) return;
    activeSelf_ = active;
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
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
}

SceneObject* SceneObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

} // namespace engine
