#include "game/track/ObjectPool.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/physics/components/Rigidbody.h"
#include "engine/scene/Template.h"

#include <stdexcept>

namespace Zemra::Gameplay {

void ObjectPool::Init(const engine::TemplateRef& templateRef, std::int32_t size) {
    if (size < 0) throw std::invalid_argument("Object pool size can't be negative!");
    _template = templateRef;
    _size = size;
    engine::World& world = engine::World::current();
    if (_reservedObjects) {
        for (auto& object : *_reservedObjects)
            if (engine::SceneObject* o = object.get()) world.destroy(*o);
        _reservedObjects->clear();
    }
    _reservedObjects.emplace();
    _front = 0;
    if (!_template) return;
    _reservedObjects->reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
        engine::SceneObject* object = _template.asset->instantiate();
        if (!object) continue; // the template's errors are logged
        object->transform().setParent(&transform(), true);
        object->setActive(false);
        _reservedObjects->emplace_back(object);
    }
}

engine::SceneObject& ObjectPool::Spawn() {
    if (!_template || !_reservedObjects)
        throw engine::InvalidOperationError("Object pool isn't initialized!");
    auto& ring = *_reservedObjects;
    // Objects removed from outside drop out of the pool (_front stays inside the ring).
    while (!ring.empty() && !ring[_front].alive()) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(_front));
        if (_front >= ring.size()) _front = 0;
    }
    // A pool of size 0 has nothing to hand out: for a caller that is the same as no pool at all.
    if (ring.empty()) throw engine::InvalidOperationError("Object pool isn't initialized!");
    engine::SceneObject& object = *ring[_front];
    _front = (_front + 1) % ring.size(); // the object goes to the back of the queue
    object.setActive(true);
    if (auto* body = object.getComponent<engine::Rigidbody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
    return object;
}

std::vector<engine::Ref<engine::SceneObject>> ObjectPool::ReservedObjects() const {
    std::vector<engine::Ref<engine::SceneObject>> order;
    if (!_reservedObjects) return order;
    const auto& ring = *_reservedObjects;
    for (std::size_t i = 0; i < ring.size(); ++i)
        order.push_back(ring[(_front + i) % ring.size()]);
    return order;
}

} // namespace Zemra::Gameplay
