#pragma once
// Per-axis setters of a transform and child lists.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/utilities/OnlyAxis.h"

#include <functional>
#include <vector>

namespace Zemra::Utilities {

class TransformSugar {
  public:
    static std::vector<engine::Transform*> GetChildTransforms(const engine::Transform& target) {
        return target.children();
    }
    /// @return the last direct child, or null
    static engine::Transform* GetLastChild(const engine::Transform& target) {
        return target.childCount() == 0 ? nullptr : target.children().back();
    }
    static OnlyAxis Process(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter) {
        return OnlyAxis([getter, setter](glm::vec3 axis) {
            glm::vec3 v = getter();
            for (int i = 0; i < 3; ++i)
                if (axis[i] != 0.0f) v[i] = axis[i];
            setter(v);
        });
    }
    // The setters hold the transform weakly: used after its object is gone they throw
    // MissingReferenceError instead of writing into freed memory.
    static OnlyAxis Position(engine::Transform& t) {
        const engine::Ref<engine::Transform> r(&t);
        return Process([r] { return r->position(); }, [r](glm::vec3 v) { r->setPosition(v); });
    }
    static OnlyAxis LocalPosition(engine::Transform& t) {
        const engine::Ref<engine::Transform> r(&t);
        return Process([r] { return r->localPosition(); }, [r](glm::vec3 v) { r->setLocalPosition(v); });
    }
    static OnlyAxis Euler(engine::Transform& t) {
        const engine::Ref<engine::Transform> r(&t);
        return Process([r] { return r->eulerAngles(); }, [r](glm::vec3 v) { r->setEulerAngles(v); });
    }
    static OnlyAxis LocalEuler(engine::Transform& t) {
        const engine::Ref<engine::Transform> r(&t);
        return Process([r] { return r->localEulerAngles(); },
                       [r](glm::vec3 v) { r->setLocalEulerAngles(v); });
    }
};

} // namespace Zemra::Utilities
