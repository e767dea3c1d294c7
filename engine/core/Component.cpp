/*
 * Connects a component to the class registry and to its object's world. Name, class id and hook
 * bits are found from the runtime type and then kept, while routines and delayed calls are passed
 * to the world, which requires an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"

namespace engine {

const std::string& Component::className() const {
    if (!className_) {
        static const std::string unknown = "Component";
        const ClassInfo* info = ClassRegistry::find(typeid(*this));
        // A failed lookup is kept as well: a class registered after the first call still reports
        // "Component" here.
        const_cast<Component*>(this)->className_ = info ? &info->name : &unknown;
    }
    return *className_;
}

void Component::lookUpClass() {
    const std::uint32_t id = ClassRegistry::idOf(typeid(*this));
    setClass(id, ClassRegistry::hooksOf(id));
}

void Component::setClass(std::uint32_t id, std::uint8_t hooks) {
    classId_ = id;
    hooks_ = hooks;
    // With all hooks set, 31 becomes 24: only the contact and visibility bits remain.
    if (!wantsTicks()) hooks_ &= ~(kUpdateHook | kLateUpdateHook | kFixedUpdateHook);
}

std::uint32_t noteClassHooks(std::type_index type, std::uint8_t hooks) {
    return ClassRegistry::noteHooks(type, hooks);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored when the world is told; a detached component only stores it.
    if (object_) object_->world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return object_->world().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) {
    object_->world().stopRoutine(handle);
}
void Component::stopAllRoutines() {
    object_->world().stopRoutines(*this);
}
void Component::invoke(const std::string& operation, float delay) {
    object_->world().invoke(*this, operation, delay);
}
void Component::cancelInvoke(const std::string& operation) {
    object_->world().cancelInvoke(*this, operation);
}

} // namespace engine
